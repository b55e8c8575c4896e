/*
 * Passes a component's lifecycle calls on to its physics world, with one implementation for
 * colliders and rigid bodies.
 */
#include "platform/physics/PhysicsMember.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody2D.h"

namespace toad {

template <class Self> void PhysicsMember<Self>::onCreate() {
    physics().m_impl->add(self());
}

template <class Self> void PhysicsMember<Self>::onEnable() {
    // Has to come before enter, which is reached through m_world, null until the member has
    // joined.
    physics().m_impl->add(self());
    m_world->m_impl->enter(self());
}

template <class Self> void PhysicsMember<Self>::onDisable() {
    if (m_world != nullptr) {
        m_world->m_impl->leave(self());
    }
}

template <class Self> void PhysicsMember<Self>::onRemove() {
    leaveWorld();
}

template <class Self> void PhysicsMember<Self>::leaveWorld() {
    if (m_world != nullptr) {
        m_world->m_impl->forget(self());
    }
}

// The template bodies are defined in this source file, so another Self needs its own instantiation
// here to link.
template class PhysicsMember<Collider>;
template class PhysicsMember<RigidBody2D>;

} // namespace toad
