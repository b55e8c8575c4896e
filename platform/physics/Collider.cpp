/*
 * Rebuilds a collider's shape when a setter changes it and answers touch queries, both through the
 * physics world it has joined.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace toad {

Collider::~Collider() {
    leaveWorld();
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    refreshShape();
}

void Collider::setOffset(Vec2 newOffset) {
    offset = newOffset;
    refreshShape();
}

void Collider::refreshShape() {
    // Before the collider has a world and a body there is nothing to rebuild; the setter's new
    // value just stays in its field.
    if (m_world != nullptr && m_body != nullptr) {
        m_world->m_impl->rebuild(*this);
    }
}

bool Collider::isTouchingLayers(LayerMask layers) const {
    if (m_world == nullptr) {
        return false;
    }
    m_world->m_impl->sync();
    return m_world->m_impl->touchesLayers(*this, layers);
}

bool Collider::isTouching(const Collider& other) const {
    if (m_world == nullptr) {
        return false;
    }
    m_world->m_impl->sync();
    return m_world->m_impl->touches(*this, other);
}

RigidBody2D* Collider::attachedRigidBody() const {
    return m_rigidBody;
}

} // namespace toad
