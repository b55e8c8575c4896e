/*
 * Turns a circle collider's radius and offset into one circle shape.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace toad {

TOAD_COMPONENT(CircleCollider2D) {
    describeCollider(t);
    t.field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::setRadius(float newRadius) {
    radius = newRadius;
    refreshShape();
}

void CircleCollider2D::appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const {
    ColliderShape circle;
    circle.kind = ColliderShape::Kind::Circle;
    circle.centre = {offset.x * scale.x, offset.y * scale.y};
    // Absolute values let a mirroring scale count by its size: radius 0.5 at scale (2, -3) gives
    // 1.5.
    circle.radius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    shapes.push_back(std::move(circle));
}

} // namespace toad
