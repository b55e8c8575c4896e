#pragma once

// The physics world's internals, shared by the world and the physics components' sources.

#include "platform/physics/Collider.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/physics/TriggerTracker.h"

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace toad {

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& st);
    ~Impl();

    PhysicsSettings settings;
    LayerFilter filter;
    TriggerContacts contacts; // before the world, which reports to it to its end
    // Members are destroyed in reverse order, so the world goes before the filter declared above
    // it.
    b2World world;
    std::vector<RigidBody2D*> bodies;
    std::vector<Collider*> colliders;
    TriggerTracker triggers;
    std::uint64_t nextColliderId = 1;
    PhysicsWorld* owner = nullptr;

    // Membership: from creation to removal.
    void add(RigidBody2D& rb);
    void add(Collider& c);
    void forget(RigidBody2D& rb);
    void forget(Collider& c);
    // Taking part: while active.
    void enter(RigidBody2D& rb);
    void leave(RigidBody2D& rb);
    void enter(Collider& c);
    void leave(Collider& c);

    void ensureBody(RigidBody2D& rb);
    void applyType(RigidBody2D& rb);
    RigidBody2D* bodyFor(const Collider& c) const;
    void attach(Collider& c);
    void detach(Collider& c);
    void rebuild(Collider& c);
    void refreshMass(RigidBody2D& rb);

    void sync();
    void syncBody(RigidBody2D& rb);
    void syncCollider(Collider& c);
    void writeBack();
    void readVelocity(RigidBody2D& rb);
    // Stand-ins: a kinematic or static body's dynamic twin (see RigidBody2D::m_standIn).
    bool needsStandIn(const RigidBody2D& rb) const;
    void refreshStandIn(RigidBody2D& rb);
    void refreshStandIns();
    void addStandIns(Collider& c);
    void removeStandIns(Collider& c);
    void syncStandIns();
    // Box2D's trigger contacts brought up to the bodies' places after the step.
    void collideAfterStep();
    static bool movedNearATrigger(const RigidBody2D& rb);

    template <class Fn> void forEachNearby(const b2AABB& box, Fn&& fn) const;
    bool touchesLayers(const Collider& c, LayerMask layers) const;
    bool touches(const Collider& a, const Collider& b) const;
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                       LayerMask layers) const;

    // Box2D reaches the broad phase through its contact manager; the const reference lets callers
    // query it but not change it.
    const b2BroadPhase& broadPhase() const { return world.GetContactManager().m_broadPhase; }
    static bool inWorld(const Collider& c);
};

} // namespace toad
