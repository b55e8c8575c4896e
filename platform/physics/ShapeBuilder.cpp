/*
 * Checks collider pieces against Box2D's limits and hands the resulting shapes to a callback. A
 * piece goes through toBodyFrame first, because the size limits here are in metres; build then
 * picks the builder for its kind, and massOf reuses build for circles and polygons. A piece that
 * is too small makes no callback, so its mass stays zero as well.
 */
#include "platform/physics/ShapeBuilder.h"

#include "platform/physics/PhysicsUnits.h"

#include <cmath>
#include <numbers>

namespace toad {

namespace {

// Box2D welds points closer than half a slop and asserts when fewer than three remain or the
// outline has no area; chains assert on links shorter than a slop.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Slightly more than one slop, so that rounding cannot bring a kept link down to the length Box2D
// rejects.
constexpr float kLinkDistance = 1.01f * b2_linearSlop;
constexpr float kMinArea = 10.0f * b2_epsilon;

b2Vec2 vec(Vec2 v) {
    return {v.x, v.y};
}
Vec2 vec(b2Vec2 v) {
    return {v.x, v.y};
}

// Keeps the first point of each cluster and compares every later point with all kept ones, not
// only its neighbour. Dropped points do not count: of points at 0, 0.8 and 1.6 times minDistance
// along a line, the second goes and the third stays.
std::vector<b2Vec2> welded(const std::vector<Vec2>& points, float minDistance) {
    std::vector<b2Vec2> kept;
    for (Vec2 p : points) {
        const b2Vec2 v = vec(p);
        bool near = false;
        for (const b2Vec2& k : kept) {
            near = near || b2DistanceSquared(k, v) < minDistance * minDistance;
        }
        if (!near) {
            kept.push_back(v);
        }
    }
    return kept;
}

// The shoelace sum, with the modulo closing the outline. Taking the absolute value makes the
// winding irrelevant; a unit square gives 2 either way round.
float twiceArea(const std::vector<b2Vec2>& p) {
    float sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        sum += b2Cross(p[i], p[(i + 1) % p.size()]);
    }
    return std::abs(sum);
}

void buildPolygon(const std::vector<Vec2>& points, const std::function<void(const b2Shape&)>& make) {
    const std::vector<b2Vec2> corners = welded(points, kWeldDistance);
    // Welding may have removed corners, so the count is checked afterwards. The sum is twice the
    // area, hence twice the minimum.
    if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices || twiceArea(corners) < 2 * kMinArea) {
        return;
    }
    b2PolygonShape polygon;
    // Set builds the convex hull, so a concave outline would be filled in; callers must pass
    // convex parts.
    polygon.Set(corners.data(), static_cast<int32>(corners.size()));
    make(polygon);
}

// Box2D's chains collide on the right-hand side of their direction; the game's surfaces have
// their solid side there, so the points go in reversed.
void buildChain(const std::vector<Vec2>& points, const std::function<void(const b2Shape&)>& make) {
    std::vector<b2Vec2> links;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const b2Vec2 v = vec(*it);
        // Compared with the last kept point only, so a chain may come back close to an earlier
        // part of itself.
        if (links.empty() || b2Distance(links.back(), v) >= kLinkDistance) {
            links.push_back(v);
        }
    }
    if (links.size() < 2) {
        return;
    }
    const std::size_t n = links.size();
    // Box2D wants a neighbour beyond each end to smooth collisions there. Both end links are
    // continued straight: for (0, 0) to (1, 0) these are (-1, 0) and (2, 0).
    const b2Vec2 before = links[0] + (links[0] - links[1]);
    const b2Vec2 after = links[n - 1] + (links[n - 1] - links[n - 2]);
    b2ChainShape chain;
    chain.CreateChain(links.data(), static_cast<int32>(n), before, after);
    make(chain);
}

void buildCircle(Vec2 centre, float radius, const std::function<void(const b2Shape&)>& make) {
    if (radius <= 0) {
        return;
    }
    b2CircleShape circle;
    circle.m_p = vec(centre);
    circle.m_radius = radius;
    make(circle);
}

// A capsule is a box and two circles; the box is narrower by Box2D's polygon skin so that its
// sides line up with the circles.
void buildCapsule(const ColliderShape& piece, const std::function<void(const b2Shape&)>& make) {
    const float halfLength = piece.axis.length();
    // With almost no axis there is no direction to turn the box to, and both circles would
    // coincide.
    if (halfLength < kWeldDistance) {
        buildCircle(piece.centre, piece.radius, make);
        return;
    }
    const float halfWidth = piece.radius - b2_polygonRadius;
    if (halfWidth > kWeldDistance) {
        b2PolygonShape box;
        box.SetAsBox(halfLength, halfWidth, vec(piece.centre), std::atan2(piece.axis.y, piece.axis.x));
        make(box);
    }
    buildCircle(piece.centre + piece.axis, piece.radius, make);
    buildCircle(piece.centre - piece.axis, piece.radius, make);
}

// Worked out directly because the box and the circles overlap, and adding their masses would count
// half of each disc twice. With radius 1 and half length 1 the area is 4 + 3.14 = 7.14, where the
// three shapes would add up to 10.28.
b2MassData capsuleMass(const ColliderShape& piece) {
    const float r = piece.radius, a = piece.axis.length();
    const float pi = std::numbers::pi_v<float>;
    const float boxArea = 4 * r * a, discArea = pi * r * r;
    // The box about its centre, plus the two half discs at its ends (centroids 4r/3pi beyond them).
    const float centroidBeyond = 4 * r / (3 * pi);
    const float inertia =
        boxArea * (r * r + a * a) / 3 + discArea * (r * r / 2 + a * a + 2 * a * centroidBeyond);
    b2MassData mass;
    mass.mass = boxArea + discArea;
    mass.center = vec(piece.centre);
    // Box2D expects inertia about the body origin, so the parallel axis term is added to the
    // inertia about the capsule's centre.
    mass.I = inertia + mass.mass * b2Dot(mass.center, mass.center);
    return mass;
}

Vec2 rotated(Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

} // namespace

// Calls make up to three times for a capsule and at most once for other kinds. The shape is a
// local of the builder, so make must copy what it wants to keep.
void ShapeBuilder::build(const ColliderShape& piece, const std::function<void(const b2Shape&)>& make) {
    switch (piece.kind) {
    case ColliderShape::Kind::Circle:
        buildCircle(piece.centre, piece.radius, make);
        break;
    case ColliderShape::Kind::Polygon:
        buildPolygon(piece.points, make);
        break;
    case ColliderShape::Kind::Chain:
        buildChain(piece.points, make);
        break;
    case ColliderShape::Kind::Capsule:
        buildCapsule(piece, make);
        break;
    }
}

b2MassData ShapeBuilder::massOf(const ColliderShape& piece) {
    // This zero result stands for chains, which have no area, and for pieces that build skips.
    b2MassData mass{0, b2Vec2_zero, 0};
    if (piece.kind == ColliderShape::Kind::Capsule && piece.radius > 0) {
        return capsuleMass(piece);
    }
    if (piece.kind != ColliderShape::Kind::Chain) {
        build(piece, [&](const b2Shape& shape) { shape.ComputeMass(&mass, 1.0f); });
    }
    return mass;
}

ColliderShape ShapeBuilder::toBodyFrame(const ColliderShape& piece, b2Vec2 position, float angle) {
    const Vec2 offset = vec(position);
    // Rotation comes before the offset: a point 2 metres along x, turned a quarter
    // counter-clockwise with offset (1, 0), lands at (1, 2).
    auto place = [&](Vec2 p) { return offset + rotated(toMetres(p), angle); };
    ColliderShape moved = piece;
    for (Vec2& p : moved.points) {
        p = place(p);
    }
    moved.centre = place(piece.centre);
    moved.radius = toMetres(piece.radius);
    // The axis is a direction from the centre, so it is turned but not offset.
    moved.axis = rotated(toMetres(piece.axis), angle);
    return moved;
}

} // namespace toad
