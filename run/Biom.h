#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace toad {

class Object;

// One biome of the dunes: its name, whether a random change may pick it, how many regular tiles
// a stretch of it lasts, and its tile templates.
struct Biom {
    // Reported as the toad's place while it rides the biome's regular tiles.
    std::string name;
    bool canGen = false;
    // A stretch lasts from `minBiomSize` regular tiles up to, not including, `maxBiomSize`.
    int minBiomSize = 2;
    int maxBiomSize = 5;
    // Laid when the biome is entered and when it is left; either may be empty.
    ObjectRef start_tile;
    ObjectRef end_tile;
    std::vector<ObjectRef> tiles;
};

} // namespace toad
