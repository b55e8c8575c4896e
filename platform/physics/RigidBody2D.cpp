/*
 * Carries a rigid body's run-time setters, forces and queries to its Box2D body. Each setter
 * stores the value in its field first and passes it on only if the body exists, so early calls
 * just change the field. Changes of type and mass go through the world's Impl. Speeds and forces
 * are converted from world units to metres on the way in, and the position is converted back on
 * the way out.
 */
#include "platform/physics/RigidBody2D.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

namespace toad {

namespace {
b2Vec2 vec(Vec2 v) {
    return {v.x, v.y};
}
} // namespace

TOAD_ENUM_NAMES(BodyType, "Dynamic", "Kinematic", "Static");

TOAD_COMPONENT(RigidBody2D) {
    t.field("bodyType", &RigidBody2D::bodyType);
    t.field("simulated", &RigidBody2D::simulated);
    t.field("mass", &RigidBody2D::mass);
    t.field("gravityScale", &RigidBody2D::gravityScale);
    t.field("freezeRotation", &RigidBody2D::freezeRotation);
    t.field("velocity", &RigidBody2D::velocity);
    t.field("angularVelocity", &RigidBody2D::angularVelocity);
}

// Leaves the world here because m_body and m_colliders would already be gone in the base class's
// destructor.
RigidBody2D::~RigidBody2D() {
    leaveWorld();
}

void RigidBody2D::setBodyType(BodyType type) {
    bodyType = type;
    if (m_body != nullptr) {
        m_world->m_impl->applyType(*this);
    }
}

void RigidBody2D::setSimulated(bool on) {
    simulated = on;
    if (m_body != nullptr) {
        m_body->SetEnabled(on);
        m_body->SetAwake(on); // back in the world, it meets what it stands in even at rest
    }
}

void RigidBody2D::setMass(float kilograms) {
    mass = kilograms;
    if (m_body != nullptr) {
        m_world->m_impl->refreshMass(*this);
    }
}

void RigidBody2D::setGravityScale(float scale) {
    gravityScale = scale;
    if (m_body != nullptr) {
        m_body->SetGravityScale(scale);
        // A sleeping body is not simulated, so without this it would ignore the new gravity until
        // something else woke it.
        m_body->SetAwake(true);
    }
}

void RigidBody2D::setFreezeRotation(bool frozen) {
    freezeRotation = frozen;
    if (m_body != nullptr) {
        m_body->SetFixedRotation(frozen); // Box2D recomputes the mass from density here
        m_world->m_impl->refreshMass(*this);
    }
}

void RigidBody2D::setVelocity(Vec2 v) {
    velocity = v;
    if (m_body != nullptr) {
        m_body->SetLinearVelocity(vec(toMetres(v)));
        // Kept in metres per second, the form the body was given.
        m_syncedVelocity = toMetres(v);
    }
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    if (m_body != nullptr) {
        m_body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

// Before the body exists the force is dropped, not saved for later.
void RigidBody2D::addForce(Vec2 force) {
    if (m_body != nullptr && m_body->GetType() == b2_dynamicBody) {
        m_body->ApplyForceToCenter(vec(toMetres(force)), true);
    }
}

void RigidBody2D::addRelativeForce(Vec2 force) {
    if (m_body != nullptr && m_body->GetType() == b2_dynamicBody) {
        // Only the rotation applies: on a body turned 90 degrees counter-clockwise, (0, 1) pushes
        // along (-1, 0).
        m_body->ApplyForceToCenter(m_body->GetWorldVector(vec(toMetres(force))), true);
    }
}

Vec2 RigidBody2D::position() const {
    if (m_body == nullptr) {
        return object().position().xy();
    }
    return toUnits(Vec2{m_body->GetPosition().x, m_body->GetPosition().y});
}

bool RigidBody2D::isTouching(const Collider& other) const {
    // Walks a copy, so a change to m_colliders during the calls cannot break the loop.
    for (const Collider* c : std::vector<Collider*>(m_colliders)) {
        if (c->isTouching(other)) {
            return true;
        }
    }
    return false;
}

bool RigidBody2D::isTouchingLayers(LayerMask layers) const {
    for (const Collider* c : std::vector<Collider*>(m_colliders)) {
        if (c->isTouchingLayers(layers)) {
            return true;
        }
    }
    return false;
}

} // namespace toad
