#pragma once

#include "platform/physics/ColliderShape.h"

#include <functional>

#include <box2d/box2d.h>

namespace toad {

// Turns collider pieces, already in a body's frame and in metres, into Box2D shapes, skipping
// pieces too small or thin for Box2D (which would stop the game on one of its asserts).
class ShapeBuilder {
  public:
    static void build(const ColliderShape& piece, const std::function<void(const b2Shape&)>& make);
    // Area, centroid and rotational inertia about the body origin at density 1.
    static b2MassData massOf(const ColliderShape& piece);
    // The piece moved into a body's frame (offset and angle in metres and radians) and into metres.
    static ColliderShape toBodyFrame(const ColliderShape& piece, b2Vec2 position, float angle);
};

} // namespace toad
