#pragma once

#include "platform/physics/Collider.h"

namespace toad {

// A circle collider; a non-uniform scale takes the larger of the two factors, as a circle stays round.
class CircleCollider2D : public Collider {
  public:
    float radius = 0.5f;

    void setRadius(float newRadius);

  protected:
    void appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const override;
};

} // namespace toad
