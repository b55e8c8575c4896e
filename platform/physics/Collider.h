#pragma once

#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsMember.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace toad {

class RigidBody2D;

// The base of every 2D collider. A collider belongs to the rigid body on its object or on the
// nearest ancestor; without one it stands on a static body of its own that follows its object.
// Scene-set fields are read when the collider enters the world; change them later through the
// setters so the world follows. Contacts, touching and trigger overlaps see the shapes as Box2D
// does: boxes, polygons and edges carry its skin of 0.2 world units; rays meet the exact outline.
class Collider : public PhysicsMember<Collider> {
  public:
    bool isTrigger = false;
    Vec2 offset;             // centre of the shape in the object's frame, before scale
    float friction = 0.4f;   // Coulomb friction against other colliders
    float bounciness = 0.0f; // restitution, 0 (none) to 1 (elastic)

    ~Collider() override;

    void setTrigger(bool trigger);
    void setOffset(Vec2 newOffset);

    // True when this collider overlaps, or comes within 0.1 world units of, a collider on one of
    // `layers` whose layer collides with this one's. Other trigger areas do not count (this one
    // may be one); neither do colliders of the same rigid body. Works for every pair: kinematic,
    // static or without a rigid body. False while the collider is out of the world.
    bool isTouchingLayers(LayerMask layers = kAllLayers) const;
    // True when this collider and `other` overlap or come within a hair of each other.
    bool isTouching(const Collider& other) const;
    // The rigid body this collider moves with, or null for one standing on its own.
    RigidBody2D* attachedRigidBody() const;

  protected:
    // The collider's outline in its object's frame, in world units, with `scale` applied.
    virtual void appendShapes(Vec2 scale, std::vector<ColliderShape>& shapes) const = 0;
    // Rebuilds the collider in the world after a change of its outline.
    void refreshShape();

  private:
    friend struct PhysicsWorld::Impl;
    friend class TriggerContacts;

    std::uint64_t m_id = 0;
    b2Body* m_body = nullptr; // the rigid body's, or m_ownBody
    b2Body* m_ownBody = nullptr;
    RigidBody2D* m_rigidBody = nullptr;
    std::vector<b2Fixture*> m_fixtures;
    std::vector<b2Fixture*> m_standIns;  // on the body's stand-in, see RigidBody2D
    std::vector<ColliderShape> m_shapes; // as built, in the body's frame
    std::uint64_t m_syncedVersion = 0;
    Vec2 m_builtScale{1, 1};
    Vec2 m_builtPosition; // relative to the body, metres
    float m_builtAngle = 0;
    int m_builtLayer = 0;
};

// Declares the scene-set fields every collider shares, for a collider type's declaration.
template <class T> void describeCollider(TypeBuilder<T>& t) {
    t.field("isTrigger", &Collider::isTrigger);
    t.field("offset", &Collider::offset);
    t.field("friction", &Collider::friction);
    t.field("bounciness", &Collider::bounciness);
}

} // namespace toad
