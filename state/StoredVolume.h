#pragma once

#include "state/StoredKey.h"

namespace toad {

// A stored volume as the sound may use it: within [0, 1]. A value edited out of range is held
// at the nearest end, and one that is not a number reads as full volume, the value a fresh
// install starts with.
float readVolume(const Settings& settings, const StoredKey<float>& key);

} // namespace toad
