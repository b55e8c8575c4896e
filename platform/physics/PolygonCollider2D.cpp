/*
 * Turns the outline into Box2D-sized convex polygon pieces for the collider's shape list, still in
 * scaled object units.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/log/Log.h"
#include "platform/physics/ConvexParts.h"

#include <box2d/b2_settings.h>

namespace toad {

TOAD_COMPONENT(PolygonCollider2D) {
    describeCollider(t);
    t.field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> newPoints) {
    points = std::move(newPoints);
    refreshShape();
}

void PolygonCollider2D::appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const {
    std::vector<Vec2> outline;
    for (Vec2 p : points) {
        // The offset is added before scaling, so it grows with the object: x 1 with offset 0.5 at
        // scale 2 lands at 3.
        outline.push_back({(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y});
    }
    std::vector<std::vector<Vec2>> parts;
    // A false result does not end the method: the parts that were found are still added below.
    if (!convexParts(outline, b2_maxPolygonVertices, parts)) {
        log().warning("PolygonCollider2D on '" + object().path() +
                      "': the outline crosses itself or has no area; only part of it collides");
    }
    for (auto& part : parts) {
        ColliderShape piece;
        piece.kind = ColliderShape::Kind::Polygon;
        piece.points = std::move(part);
        shapes.push_back(std::move(piece));
    }
}

} // namespace toad
