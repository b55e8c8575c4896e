#pragma once

#include "platform/physics/Collider.h"

namespace toad {

enum class CapsuleDirection : int { Vertical = 0, Horizontal = 1 };

// A capsule collider: `size` wide and high, rounded at the two ends along `direction`. A capsule
// shorter along its direction than across it is a circle of the smaller size.
class CapsuleCollider2D : public Collider {
  public:
    Vec2 size{0.5f, 1.0f};
    CapsuleDirection direction = CapsuleDirection::Vertical;

    void setSize(Vec2 newSize);
    void setDirection(CapsuleDirection newDirection);

  protected:
    void appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const override;
};

} // namespace toad
