#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsMember.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace toad {

class Collider;

enum class BodyType : int { Dynamic = 0, Kinematic = 1, Static = 2 };

// A 2D rigid body on the object's colliders and those of its descendants without a body of
// their own. Speeds are world units per second, angles degrees, forces mass times world units
// per second squared. Scene-set fields give the start; at run time use the setters, which
// reach the simulation at once. `velocity` and `angularVelocity` follow the simulation.
class RigidBody2D : public PhysicsMember<RigidBody2D> {
  public:
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true; // off: no collisions, no triggers, not hit by rays
    float mass = 1;
    float gravityScale = 1;
    bool freezeRotation = false;
    Vec2 velocity;
    float angularVelocity = 0; // degrees per second, counter-clockwise

    ~RigidBody2D() override;

    void setBodyType(BodyType type);
    void setSimulated(bool on);
    void setMass(float kilograms);
    void setGravityScale(float scale);
    void setFreezeRotation(bool frozen);
    void setVelocity(Vec2 v);
    void setAngularVelocity(float degreesPerSecond);
    // Forces act over the next physics step and then end, like a push held for one step.
    void addForce(Vec2 force);
    // A force in the body's own axes: (0, 1) pushes along the body's up direction.
    void addRelativeForce(Vec2 force);

    // The body's place as the simulation has it, world units.
    Vec2 position() const;
    // True when one of this body's colliders touches `other` (see Collider::isTouching).
    bool isTouching(const Collider& other) const;
    // True when one of this body's colliders touches a collider on `layers`.
    bool isTouchingLayers(LayerMask layers = kAllLayers) const;

  private:
    friend struct PhysicsWorld::Impl;

    b2Body* m_body = nullptr;
    // A kinematic or static body's dynamic twin, carrying sensor copies of its colliders: Box2D
    // makes contacts only where one body is dynamic, and trigger areas must meet every body.
    b2Body* m_standIn = nullptr;
    std::vector<Collider*> m_colliders;
    std::uint64_t m_syncedVersion = 0;
    Vec2 m_syncedPosition; // metres
    float m_syncedAngle = 0;
    Vec2 m_syncedVelocity; // metres per second, as last given to or read from the body
};

} // namespace toad
