#pragma once

#include "platform/core/Math.h"

#include <vector>

namespace toad {

// One piece of a collider's outline, in its object's frame and game units, with the object's
// scale applied. The physics world turns each piece into Box2D shapes.
struct ColliderShape {
    enum class Kind {
        Circle,  // centre, radius
        Polygon, // points: a convex outline
        Chain,   // points: a surface whose solid side lies to the right of the points' direction
        Capsule, // centre, radius, axis: from the centre to one end circle's centre
    };

    Kind kind = Kind::Circle;
    std::vector<Vec2> points;
    Vec2 centre;
    float radius = 0;
    Vec2 axis;
};

} // namespace toad
