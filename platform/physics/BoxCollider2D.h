#pragma once

#include "platform/physics/Collider.h"

namespace toad {

// A box collider: `size` wide and high, centred on the offset, turned and scaled with its object.
class BoxCollider2D : public Collider {
  public:
    Vec2 size{1, 1};

    void setSize(Vec2 newSize);

  protected:
    void appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const override;
};

} // namespace toad
