#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

namespace toad {

class Collider;

// One place where a ray meets a collider. Valid within the step that cast the ray.
struct RaycastHit {
    Vec2 point;         // where the ray meets the surface, world units
    Vec2 normal;        // the surface's outward normal there
    float distance = 0; // from the ray's origin
    Collider* collider = nullptr;
    Object* object = nullptr; // the collider's object

    const std::string& tag() const { return object->tag(); }
    int layer() const { return object->layer(); }
};

} // namespace toad
