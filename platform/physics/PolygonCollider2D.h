#pragma once

#include "platform/physics/Collider.h"

namespace toad {

// A polygon collider from the outline `points` (object frame, any winding, concave allowed),
// split into convex parts for Box2D. An outline that crosses itself keeps only the parts that
// could be split off, with a warning in the log.
class PolygonCollider2D : public Collider {
  public:
    std::vector<Vec2> points;

    void setPoints(std::vector<Vec2> newPoints);

  protected:
    void appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const override;
};

} // namespace toad
