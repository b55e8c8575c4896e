#pragma once

#include <string>

class Painter;

// The roster's pictures: the seven toads (toad_0 .. toad_6), the hats that fit all of them
// (hat_0 .. hat_4), the no-hat sign and the lock marker of a locked toad. The toads share one
// outline in the riding toad's own units, so a hat placed on one sits on every one.
bool paintRosterPictures(const std::string& folder);

// Toad `n` (0 to 6) in the riding toad's units, standing on y = 0 facing right, for pictures that
// show a toad among other things (the game's icon).
void drawToad(Painter& p, int n);
