#pragma once

#include "platform/physics/Collider.h"

namespace toad {

// A surface along `points` (object frame). Its solid side lies to the right of the points'
// direction: a surface drawn left to right is solid below and collides, and is hit by rays,
// from above only. Points closer together than Box2D can link are merged.
class EdgeCollider2D : public Collider {
  public:
    std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

    void setPoints(std::vector<Vec2> newPoints);

  protected:
    void appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const override;
};

} // namespace toad
