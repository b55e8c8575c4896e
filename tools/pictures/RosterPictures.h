#pragma once

#include <string>

// The roster's pictures: the seven toads (toad_0 .. toad_6), the hats that fit all of them
// (hat_0 .. hat_4), the no-hat sign and the lock marker of a locked toad. The toads share one
// outline in the riding toad's own units, so a hat placed on one sits on every one.
bool paintRosterPictures(const std::string& folder);
