#pragma once

// The game's three music loops, each a little over half a minute and seamless at its wrap:
// the dunes (the ride), the map and the screens between runs, and the bosses' fights.

#include "Synth.h"

namespace sounds {

Samples dunesTheme();
Samples mapTheme();
Samples bossTheme();

} // namespace sounds
