#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// One dune tile: a copy of a tile template laid by the generator, or the template itself
// (`isExample`), which does nothing. A laid tile removes itself once it has fallen far behind
// the toad, unless it is the generator's last tile, against which the next one is laid.
class TileInfo : public Component {
  public:
    bool isExample = true;
    ObjectRef generator;
    // From the tile's start to its end; the tile's position is its midpoint.
    Vec3 tileLength;
    ObjectRef ZH;
    std::string biome_name;
    // The generator lays this tile only from this share of the journey on (0 the start, 1 the
    // target city): steeper dunes wait for the later part of the ride.
    float fromShare = 0;
    // Nor before the player has ridden this many journeys to their end: what a new player
    // should not meet on the first journeys (a boss) waits for later ones.
    int fromLeg = 0;

    Vec3 startPoint() const { return object().position() - tileLength * 0.5f; }
    Vec3 endPoint() const { return object().position() + tileLength * 0.5f; }

    void onCreate() override;
    void onFrame() override;

  private:
    void removeWhenFarBehind();
};

} // namespace toad
