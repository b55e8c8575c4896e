/*
 * Turns a capsule collider's size and direction into one capsule shape: a centre, a radius and the
 * half-axis to one end circle. Both setters rebuild the shape through refreshShape.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace toad {

TOAD_ENUM_NAMES(CapsuleDirection, "Vertical", "Horizontal");

TOAD_COMPONENT(CapsuleCollider2D) {
    describeCollider(t);
    t.field("size", &CapsuleCollider2D::size);
    t.field("direction", &CapsuleCollider2D::direction);
}

void CapsuleCollider2D::setSize(Vec2 newSize) {
    size = newSize;
    refreshShape();
}

void CapsuleCollider2D::setDirection(CapsuleDirection newDirection) {
    direction = newDirection;
    refreshShape();
}

void CapsuleCollider2D::appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const {
    const float width = std::abs(size.x * scale.x), height = std::abs(size.y * scale.y);
    const bool vertical = direction == CapsuleDirection::Vertical;
    const float across = vertical ? width : height, along = vertical ? height : width;
    ColliderShape capsule;
    capsule.kind = ColliderShape::Kind::Capsule;
    capsule.centre = {offset.x * scale.x, offset.y * scale.y};
    // The default 0.5 by 1 size, vertical and unscaled, gives radius 0.25 and half-length 0.25.
    // Set horizontal, it keeps radius 0.25 but its half-length is 0, which makes a circle.
    capsule.radius = std::min(across, along) / 2;
    const float halfLength = std::max(0.0f, along / 2 - capsule.radius);
    capsule.axis = vertical ? Vec2{0, halfLength} : Vec2{halfLength, 0};
    shapes.push_back(std::move(capsule));
}

} // namespace toad
