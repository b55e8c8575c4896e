/*
 * Turns a box collider's size and offset into one four-cornered polygon.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(BoxCollider2D) {
    describeCollider(t);
    t.field("size", &BoxCollider2D::size);
}

void BoxCollider2D::setSize(Vec2 newSize) {
    size = newSize;
    refreshShape();
}

void BoxCollider2D::appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const {
    const Vec2 c{offset.x * scale.x, offset.y * scale.y};
    // Absolute values keep the corners in the same order under a mirroring scale: width 2 at scale
    // -1 still gives a half-width of 1.
    const Vec2 h{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
    ColliderShape box;
    box.kind = ColliderShape::Kind::Polygon;
    box.points = {
        {c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
    shapes.push_back(std::move(box));
}

} // namespace toad
