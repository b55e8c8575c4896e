/*
 * Registers an edge collider's points as a field and hands them on as a single Chain shape, adding
 * the offset to each point before scaling, so that the offset scales too.
 */
#include "platform/physics/EdgeCollider2D.h"

namespace toad {

TOAD_COMPONENT(EdgeCollider2D) {
    describeCollider(t);
    t.field("points", &EdgeCollider2D::points);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> newPoints) {
    points = std::move(newPoints);
    refreshShape();
}

void EdgeCollider2D::appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const {
    ColliderShape chain;
    chain.kind = ColliderShape::Kind::Chain;
    for (Vec2 p : points) {
        chain.points.push_back({(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y});
    }
    shapes.push_back(std::move(chain));
}

} // namespace toad
