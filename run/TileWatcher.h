#pragma once

#include <string>

namespace toad {

// Who on the toad follows the dune tiles as they pass: each laid tile reports itself every frame,
// and the one nearest to the toad names the place. The run lays the tiles; the encounters, above
// it, decide what a place means (a boss fight starts and ends by it).
class TileWatcher {
  public:
    virtual ~TileWatcher() = default;

    // A laid tile's report for this frame: its midpoint's horizontal distance from the toad, its
    // biome and where it ends.
    virtual void reportTile(float distance, const std::string& biomeName, float tileEndX) = 0;
};

} // namespace toad
