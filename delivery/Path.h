#pragma once

#include "delivery/PathTile.h"
#include "platform/core/Component.h"

#include <vector>

namespace toad {

// Draws a route line (a copy of `example`, carrying an ImgLine) under `parent` for each tile.
class Path : public Component {
  public:
    ObjectRef example;
    ObjectRef parent;
    std::vector<PathTile> tiles;
    std::vector<ObjectRef> tiles_obj;

    // One line per tile; lines made by an earlier call stay where they are.
    void createPath();

    void onCreate() override;
};

} // namespace toad
