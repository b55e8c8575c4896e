#pragma once

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace toad {

class Collider;
class RigidBody2D;
class Scene;

// The layer that rays ignore unless a mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers{0xffffffffu};
inline constexpr LayerMask kRaycastLayers{~(1u << kIgnoreRaycastLayer)};

// The physics world of a scene: gravity and which layers collide with which.
struct PhysicsSettings {
    Vec2 gravity{0, -9.81f}; // world units per second squared, times each body's gravity scale
    // collides[a] bit b: layers a and b collide. All layers collide by default.
    std::array<std::uint32_t, 32> collides;
    PhysicsSettings() { collides.fill(0xffffffffu); }
    bool layersCollide(int a, int b) const;
};

// Box2D behind the game's rigid bodies and colliders, in world units scaled to metres by
// kUnitsPerMetre (PhysicsUnits.h).
//
// Objects' transforms drive the bodies: before each step, and before each query, a body whose
// object moved since the last sync is put where its object stands; after the step dynamic and
// moving kinematic bodies write their place back to their objects.
//
// Trigger enter, stay and leave come from Box2D's own contact events (trigger areas are sensors),
// brought to where the bodies stand after each step, and they work for every pair of body types,
// though Box2D pairs kinematic and static bodies with dynamic ones only: a trigger area standing
// on its own is a sleeping dynamic body, and a kinematic or static rigid body meets the rest
// through a dynamic stand-in (LayerFilter, TriggerContacts). A pair counts when one
// of the two is a trigger area, their layers collide and at least one has a rigid body (two
// colliders standing on their own never meet). Both objects hear it, and so does the rigid
// body's object of a collider on its child. A collider that leaves the world (its object
// deactivated or removed) ends its pairs without a leave notification; a body switched to not
// simulated leaves them normally.
//
// Objects kept across a scene load lose their bodies with the old scene's world.
class PhysicsWorld {
  public:
    PhysicsWorld(Scene& scene, const PhysicsSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;
    // One fixed step: the world step, then trigger enter, stay and leave notifications.
    // Within a step every enter and stay is delivered before any leave.
    void step(float seconds);

    // Every collider the ray meets, nearest first, each once (where the ray first meets it). An
    // infinite distance reaches beyond any scene the game builds. Trigger areas are hit too. A ray
    // that starts inside a box, circle or polygon does not hit that collider; edge chains are hit
    // from their open side only (from above for a surface drawn left to right).
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layers = kRaycastLayers);

    // Internals, shared with the physics components' sources (PhysicsWorldImpl.h).
    struct Impl;

  private:
    friend class Collider;
    friend class RigidBody2D;
    template <class Self> friend class PhysicsMember;
    std::unique_ptr<Impl> m_impl;
};

} // namespace toad
