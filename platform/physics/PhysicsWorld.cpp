// Index: membership and taking part; bodies and fixtures; stand-ins for kinematic and static
// bodies; keeping bodies and objects together; queries (touching, rays); the world's step.

#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace toad {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// How far an "unbounded" ray reaches: beyond any scene the game builds.
constexpr float kUnboundedRay = 100000.0f;
// Colliders this close count as touching: Box2D keeps resting bodies about this deep in contact.
constexpr float kTouchSkin = b2_linearSlop;
// A ray through the vertex two chain links share may round past both; their ends are widened by
// this much (metres).
constexpr float kChainEndTolerance = 1e-4f;

b2Vec2 vec(Vec2 v) {
    return {v.x, v.y};
}
Vec2 vec(b2Vec2 v) {
    return {v.x, v.y};
}

int layerIndex(const Object& o) {
    return LayerFilter::layerOf(o);
}
Collider* colliderOf(const b2Fixture* f) {
    return LayerFilter::colliderOf(f);
}

// Metres and radians. The default is the body's own origin, which is what attach uses for a
// collider on the same object as its body.
struct Pose {
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0;
};

bool finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Box2D stops the game on a body placed at a position that is not a number; such an object's
// body stands at the origin instead.
Pose poseOf(const Object& o) {
    Pose pose{vec(toMetres(o.position().xy())), o.rotation().angle() * kDegToRad};
    // One bad number resets position and angle together, so the body never gets half of a broken
    // pose.
    if (!finite(pose.position) || !std::isfinite(pose.angle)) {
        o.engine().log().warning("Physics: '" + o.path() + "' stands at a place that is not a number");
        pose = {};
    }
    return pose;
}

// Where a descendant stands in its ancestor body's frame, from the local transforms between them
// (so the result does not drift with the body's place in the world).
Pose poseWithin(const Object& descendant, const Object& ancestor) {
    Vec3 position;
    float degrees = 0;
    // Each level scales, rotates, then shifts. The ancestor's rotation and position are left out
    // because its body carries them, but its scale is applied afterwards since a body has none. A
    // child at x = 2 under an ancestor scaled by 3 lands at 6 units, 0.3 metres. `ancestor` must
    // really be above `descendant`, or the walk runs past the root.
    for (const Object* o = &descendant; o != &ancestor; o = o->parent()) {
        position = o->localRotation().rotate(position.scaled(o->localScale())) + o->localPosition();
        degrees += o->localRotation().angle();
    }
    const Vec3 scaled = position.scaled(ancestor.lossyScale());
    return {vec(toMetres(scaled.xy())), degrees * kDegToRad};
}

b2BodyType box2dType(BodyType type) {
    switch (type) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Gap in metres between two child shapes where their bodies stand now, less the shapes' radii.
// Overlapping shapes give zero, not a negative depth.
float distanceBetween(const b2Fixture* a, int childA, const b2Fixture* b, int childB) {
    b2DistanceInput input;
    input.proxyA.Set(a->GetShape(), childA);
    input.proxyB.Set(b->GetShape(), childB);
    input.transformA = a->GetBody()->GetTransform();
    input.transformB = b->GetBody()->GetTransform();
    input.useRadii = true;
    b2SimplexCache cache;
    // An empty cache makes Box2D start its search afresh; the field has to be set before the call.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

b2AABB grown(b2AABB box, float by) {
    box.lowerBound -= b2Vec2(by, by);
    box.upperBound += b2Vec2(by, by);
    return box;
}

// Box2D's one-sided edge ray cast, with the link's ends widened (see kChainEndTolerance).
bool rayCastChainLink(const b2Fixture* fixture, int child, const b2RayCastInput& input,
                      b2RayCastOutput& output) {
    b2EdgeShape edge;
    static_cast<const b2ChainShape*>(fixture->GetShape())->GetChildEdge(&edge, child);
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    // The ray is moved into the body's frame, where the link's vertices are stored; only the
    // normal has to be turned back at the end.
    const b2Vec2 p1 = b2MulT(xf.q, input.p1 - xf.p);
    const b2Vec2 d = b2MulT(xf.q, input.p2 - xf.p) - p1;
    const b2Vec2 e = edge.m_vertex2 - edge.m_vertex1;
    // Points to the right of the link as Box2D stores it, and only rays starting on that side hit.
    // For a link from (0,0) to (1,0) it is (0,-1): a ray from (0.5,1) has numerator 1 and is
    // refused, while one from (0.5,-1) to (0.5,1) has numerator -1 and denominator -2, so t is
    // 0.5.
    b2Vec2 normal(e.y, -e.x);
    const float length = normal.Normalize();
    const float numerator = b2Dot(normal, edge.m_vertex1 - p1);
    const float denominator = b2Dot(normal, d);
    // Also turns away rays parallel to the link and links of no length, which would divide by zero
    // below.
    if (numerator > 0.0f || denominator == 0.0f || length == 0.0f) {
        return false;
    }
    const float t = numerator / denominator;
    if (t < 0.0f || t > input.maxFraction) {
        return false;
    }
    // Place of the hit along the link, 0 at the first vertex and 1 at the second. The tolerance is
    // a length, so it is divided by the link's: on a link of 0.5 metres it becomes 0.0002.
    const float s = b2Dot(p1 + t * d - edge.m_vertex1, e) / (length * length);
    const float slack = kChainEndTolerance / length;
    if (s < -slack || s > 1.0f + slack) {
        return false;
    }
    output.fraction = t;
    output.normal = b2Mul(xf.q, normal);
    return true;
}

bool hasTriggerContact(const b2Body& body) {
    for (const b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next) {
        if (edge->contact->GetFixtureA()->IsSensor() || edge->contact->GetFixtureB()->IsSensor()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Row a holds one bit per layer: with only bit 2 set in collides[3], layer 3 meets layer 2 alone.
// The range check must come first, as it guards both the array index and the shift.
bool PhysicsSettings::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    return ((collides[a] >> b) & 1u) != 0;
}

PhysicsWorld::Impl::Impl(const PhysicsSettings& st)
    : settings(st), filter(settings), world(vec(toMetres(st.gravity))) {
    world.SetContactFilter(&filter);
    world.SetContactListener(&contacts);
}

// ---- Membership and taking part -------------------------------------------------------------

PhysicsWorld::Impl::~Impl() {
    // Components that outlive the world (objects kept across a scene load) forget their bodies,
    // which go with the Box2D world.
    for (Collider* c : colliders) {
        c->m_world = nullptr;
        c->m_body = c->m_ownBody = nullptr;
        c->m_rigidBody = nullptr;
        c->m_fixtures.clear();
        c->m_standIns.clear();
    }
    for (RigidBody2D* rb : bodies) {
        rb->m_world = nullptr;
        rb->m_body = rb->m_standIn = nullptr;
        rb->m_colliders.clear();
    }
}

// Does nothing for a body already listed, so ensureBody can call it every time.
void PhysicsWorld::Impl::add(RigidBody2D& rb) {
    if (rb.m_world == nullptr) {
        rb.m_world = owner;
        bodies.push_back(&rb);
    }
}

void PhysicsWorld::Impl::add(Collider& c) {
    if (c.m_world == nullptr) {
        c.m_world = owner;
        // Ids count upwards, so a collider that was forgotten and is added again gets a new one.
        // Trigger pairs are ordered by id.
        c.m_id = nextColliderId++;
        colliders.push_back(&c);
    }
}

// Leaving only takes the component out of the simulation and keeps it listed for later syncs;
// forgetting also ends that.
void PhysicsWorld::Impl::forget(RigidBody2D& rb) {
    leave(rb);
    std::erase(bodies, &rb);
    rb.m_world = nullptr;
}

void PhysicsWorld::Impl::forget(Collider& c) {
    leave(c);
    std::erase(colliders, &c);
    c.m_world = nullptr;
}

void PhysicsWorld::Impl::enter(RigidBody2D& rb) {
    ensureBody(rb);
    // Colliders that stood on their own (or on a farther body) until now move onto this one.
    for (Collider* c : std::vector<Collider*>(colliders)) {
        const bool under = &c->object() == &rb.object() || c->object().isDescendantOf(rb.object());
        // bodyFor picks the nearest body, so colliders that belong to another body between them
        // and this one stay where they are.
        if (under && c->m_body != nullptr && c->m_rigidBody != &rb && bodyFor(*c) == &rb) {
            rebuild(*c);
        }
    }
}

void PhysicsWorld::Impl::leave(RigidBody2D& rb) {
    if (rb.m_body == nullptr) {
        return;
    }
    // Colliders still active find a place again at the next sync.
    for (Collider* c : std::vector<Collider*>(rb.m_colliders)) {
        detach(*c);
    }
    readVelocity(rb);
    world.DestroyBody(rb.m_body);
    rb.m_body = nullptr;
    refreshStandIns();
}

void PhysicsWorld::Impl::enter(Collider& c) {
    // Attaching twice would give the collider a second set of fixtures.
    if (c.m_body == nullptr) {
        attach(c);
    }
}

void PhysicsWorld::Impl::leave(Collider& c) {
    detach(c);
    // Done only here, not in detach, so a rebuild leaves the collider's trigger records alone.
    triggers.forget(c.m_id);
}

// ---- Bodies and fixtures --------------------------------------------------------------------

bool PhysicsWorld::Impl::inWorld(const Collider& c) {
    // A body that is not simulated exists with its fixtures but is disabled, so having a body is
    // not enough.
    return c.m_body != nullptr && c.m_body->IsEnabled();
}

void PhysicsWorld::Impl::applyType(RigidBody2D& rb) {
    rb.m_body->SetType(box2dType(rb.bodyType));
    // SetType ends the body's contacts; placing the body again lets it touch from this step on.
    rb.m_body->SetTransform(rb.m_body->GetPosition(), rb.m_body->GetAngle());
    refreshMass(rb);
    rb.m_body->SetAwake(true);
    readVelocity(rb);
    refreshStandIns();
}

void PhysicsWorld::Impl::ensureBody(RigidBody2D& rb) {
    add(rb);
    if (rb.m_body != nullptr) {
        return;
    }
    const Pose pose = poseOf(rb.object());
    b2BodyDef def;
    def.type = box2dType(rb.bodyType);
    def.position = pose.position;
    def.angle = pose.angle;
    def.linearVelocity = finite(vec(rb.velocity)) ? vec(toMetres(rb.velocity)) : b2Vec2_zero;
    def.angularVelocity = std::isfinite(rb.angularVelocity) ? rb.angularVelocity * kDegToRad : 0;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    def.enabled = rb.simulated;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.m_body = world.CreateBody(&def);
    rb.m_syncedVersion = rb.object().transformVersion();
    rb.m_syncedPosition = vec(pose.position);
    rb.m_syncedAngle = pose.angle;
    rb.m_syncedVelocity = vec(def.linearVelocity);
    refreshMass(rb);
    refreshStandIn(rb);
}

// Looks at the collider's own object first, then up through the parents; the nearest body that is
// not removed wins. Null means the collider stands on its own.
RigidBody2D* PhysicsWorld::Impl::bodyFor(const Collider& c) const {
    for (const Object* o = &c.object(); o != nullptr; o = o->parent()) {
        if (auto* rb = o->getComponent<RigidBody2D>(); rb != nullptr && !rb->isRemoved()) {
            return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::attach(Collider& c) {
    add(c);
    Object& object = c.object();
    RigidBody2D* rb = bodyFor(c);
    Pose relative; // the collider's object in the body's frame
    if (rb != nullptr) {
        ensureBody(*rb);
        c.m_rigidBody = rb;
        c.m_body = rb->m_body;
        rb->m_colliders.push_back(&c);
        if (&rb->object() != &object) {
            relative = poseWithin(object, rb->object());
        }
    } else {
        const Pose pose = poseOf(object);
        b2BodyDef def;
        def.type = b2_staticBody;
        if (c.isTrigger) {
            // A trigger area of its own is a dynamic body that sleeps and never moves by itself:
            // Box2D then pairs it with kinematic and static bodies, which it pairs with dynamic
            // ones only.
            def.type = b2_dynamicBody;
            def.awake = false;
            def.gravityScale = 0;
            def.fixedRotation = true;
        }
        def.position = pose.position;
        def.angle = pose.angle;
        c.m_ownBody = world.CreateBody(&def);
        c.m_body = c.m_ownBody;
    }
    const Vec2 scale = object.lossyScale().xy();
    std::vector<ColliderShape> pieces;
    c.appendShapes(scale, pieces);
    c.m_shapes.clear();
    b2FixtureDef def;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.isSensor = c.isTrigger;
    def.density = 0; // the body's mass is set as a whole, see refreshMass
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    for (const ColliderShape& piece : pieces) {
        c.m_shapes.push_back(ShapeBuilder::toBodyFrame(piece, relative.position, relative.angle));
        ShapeBuilder::build(c.m_shapes.back(), [&](const b2Shape& shape) {
            def.shape = &shape;
            c.m_fixtures.push_back(c.m_body->CreateFixture(&def));
        });
    }
    c.m_builtScale = scale;
    c.m_builtPosition = vec(relative.position);
    c.m_builtAngle = relative.angle;
    c.m_builtLayer = layerIndex(object);
    c.m_syncedVersion = object.transformVersion();
    if (rb != nullptr) {
        refreshMass(*rb);
        addStandIns(c);
        if (c.isTrigger) {
            refreshStandIns();
        }
    }
}

void PhysicsWorld::Impl::detach(Collider& c) {
    if (c.m_body == nullptr) {
        return;
    }
    removeStandIns(c);
    if (c.m_ownBody != nullptr) {
        world.DestroyBody(c.m_ownBody);
    } else {
        for (b2Fixture* f : c.m_fixtures) {
            c.m_body->DestroyFixture(f);
        }
    }
    c.m_fixtures.clear();
    c.m_shapes.clear();
    c.m_body = c.m_ownBody = nullptr;
    if (RigidBody2D* rb = std::exchange(c.m_rigidBody, nullptr)) {
        std::erase(rb->m_colliders, &c);
        refreshMass(*rb);
        if (c.isTrigger) {
            refreshStandIns();
        }
    }
}

void PhysicsWorld::Impl::rebuild(Collider& c) {
    detach(c);
    attach(c);
}

// The body's mass is the scene-set mass, spread over its colliders' area: Box2D's own sum
// would count the overlapping parts of a capsule twice.
void PhysicsWorld::Impl::refreshMass(RigidBody2D& rb) {
    if (rb.m_body == nullptr || rb.m_body->GetType() != b2_dynamicBody) {
        return;
    }
    // Sums over all pieces, with each piece's mass standing for its area. Areas 1 and 3 centred at
    // x = 0 and x = 4 give a moment of 12 and a centre at 12 / 4 = 3.
    float area = 0, inertia = 0;
    b2Vec2 moment = b2Vec2_zero;
    for (const Collider* c : rb.m_colliders) {
        for (const ColliderShape& piece : c->m_shapes) {
            const b2MassData m = ShapeBuilder::massOf(piece);
            area += m.mass;
            moment += m.mass * m.center;
            inertia += m.I;
        }
    }
    b2MassData data;
    // Kept above zero because Box2D would turn a mass of zero or less into 1 kilogram.
    data.mass = std::max(rb.mass, 1e-4f);
    data.center = area > 0 ? (1.0f / area) * moment : b2Vec2_zero;
    // Scales the inertia from area to real mass: area 4, inertia 10 and mass 2 give 10 * (2 / 4) =
    // 5. With no colliders the body gets no inertia.
    data.I = area > 0 ? inertia * (data.mass / area) : 0;
    rb.m_body->SetMassData(&data);
}

// The step moved the body (placements before it were seen by the step's own contact update), and
// it has a trigger contact that may now begin or end: its own, or its stand-in's.
bool PhysicsWorld::Impl::movedNearATrigger(const RigidBody2D& rb) {
    const b2Body* body = rb.m_body;
    if (body == nullptr ||
        (vec(body->GetPosition()) == rb.m_syncedPosition && body->GetAngle() == rb.m_syncedAngle)) {
        return false;
    }
    return hasTriggerContact(*body) || (rb.m_standIn != nullptr && rb.m_standIn->GetContactList() != nullptr);
}

// ---- Stand-ins ------------------------------------------------------------------------------

namespace {

// A kinematic or static body in the world with a trigger area among its colliders.
bool holdsStillTriggerArea(const b2Body* body, const std::vector<Collider*>& colliders) {
    return body != nullptr && body->GetType() != b2_dynamicBody &&
           std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->isTrigger; });
}

} // namespace

// A kinematic or static body needs a stand-in where Box2D would not pair it with what it meets:
// a static body with the trigger areas that sleep, and any such body where a kinematic or static
// body carries a trigger area (its own, or another's).
bool PhysicsWorld::Impl::needsStandIn(const RigidBody2D& rb) const {
    if (rb.m_body == nullptr || rb.m_body->GetType() == b2_dynamicBody) {
        return false;
    }
    return rb.m_body->GetType() == b2_staticBody ||
           std::any_of(bodies.begin(), bodies.end(), [](const RigidBody2D* other) {
               return holdsStillTriggerArea(other->m_body, other->m_colliders);
           });
}

void PhysicsWorld::Impl::refreshStandIns() {
    for (RigidBody2D* rb : bodies) {
        refreshStandIn(*rb);
    }
}

void PhysicsWorld::Impl::refreshStandIn(RigidBody2D& rb) {
    const bool needed = needsStandIn(rb);
    if (needed == (rb.m_standIn != nullptr)) {
        return;
    }
    if (!needed) {
        for (Collider* c : rb.m_colliders) {
            c->m_standIns.clear();
        }
        world.DestroyBody(std::exchange(rb.m_standIn, nullptr));
        return;
    }
    // It never sleeps (Box2D would stop updating its contacts) and nothing moves it but its body.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = rb.m_body->GetPosition();
    def.angle = rb.m_body->GetAngle();
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.allowSleep = false;
    def.enabled = rb.m_body->IsEnabled();
    rb.m_standIn = world.CreateBody(&def);
    for (Collider* c : rb.m_colliders) {
        addStandIns(*c);
    }
}

void PhysicsWorld::Impl::addStandIns(Collider& c) {
    b2Body* standIn = c.m_rigidBody != nullptr ? c.m_rigidBody->m_standIn : nullptr;
    if (standIn == nullptr || !c.m_standIns.empty()) {
        return;
    }
    b2FixtureDef def;
    def.isSensor = true;
    def.density = 0;
    def.filter.categoryBits = TriggerContacts::kStandInCategory;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    for (const ColliderShape& piece : c.m_shapes) {
        ShapeBuilder::build(piece, [&](const b2Shape& shape) {
            def.shape = &shape;
            c.m_standIns.push_back(standIn->CreateFixture(&def));
        });
    }
}

void PhysicsWorld::Impl::removeStandIns(Collider& c) {
    if (c.m_rigidBody != nullptr && c.m_rigidBody->m_standIn != nullptr) {
        for (b2Fixture* f : c.m_standIns) {
            c.m_rigidBody->m_standIn->DestroyFixture(f);
        }
    }
    c.m_standIns.clear();
}

// Each stand-in where its body is, and in the world while its body is.
void PhysicsWorld::Impl::syncStandIns() {
    for (RigidBody2D* rb : bodies) {
        b2Body* standIn = rb->m_standIn;
        if (standIn == nullptr) {
            continue;
        }
        if (standIn->IsEnabled() != rb->m_body->IsEnabled()) {
            standIn->SetEnabled(rb->m_body->IsEnabled());
        }
        if (standIn->GetPosition() != rb->m_body->GetPosition() ||
            standIn->GetAngle() != rb->m_body->GetAngle()) {
            standIn->SetTransform(rb->m_body->GetPosition(), rb->m_body->GetAngle());
        }
    }
}

// Box2D updates its contacts at the start of a step, before the bodies move; trigger areas are
// told where the bodies stand after it. Where the step moved a body near a trigger area, the
// contact manager's own update, run once more, brings the contacts there (it finds the pairs of
// moved bodies and tests the touching of every pair).
void PhysicsWorld::Impl::collideAfterStep() {
    syncStandIns();
    auto& manager = const_cast<b2ContactManager&>(world.GetContactManager());
    manager.FindNewContacts();
    if (std::any_of(bodies.begin(), bodies.end(),
                    [](const RigidBody2D* rb) { return movedNearATrigger(*rb); })) {
        manager.Collide();
    }
}

// ---- Keeping bodies and objects together ----------------------------------------------------

void PhysicsWorld::Impl::sync() {
    // Bodies go first: one that leaves detaches its colliders, and the second loop then finds
    // those still active without a body and enters them in the same sync.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        syncBody(*bodies[i]);
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        syncCollider(*colliders[i]);
    }
}

void PhysicsWorld::Impl::syncBody(RigidBody2D& rb) {
    const bool active = rb.isActive();
    if (active != (rb.m_body != nullptr)) {
        active ? enter(rb) : leave(rb);
    }
    if (rb.m_body == nullptr) {
        return;
    }
    const std::uint64_t version = rb.object().transformVersion();
    // An unchanged version means the object was not moved since the last exchange, so working out
    // its world pose is skipped.
    if (version == rb.m_syncedVersion) {
        return;
    }
    rb.m_syncedVersion = version;
    const Pose pose = poseOf(rb.object());
    // A new version need not mean a new pose. Only a real difference places the body and wakes it.
    if (pose.position != rb.m_body->GetPosition() || pose.angle != rb.m_body->GetAngle()) {
        rb.m_body->SetTransform(pose.position, pose.angle);
        rb.m_body->SetAwake(true);
    }
    rb.m_syncedPosition = vec(pose.position);
    rb.m_syncedAngle = pose.angle;
}

void PhysicsWorld::Impl::syncCollider(Collider& c) {
    const bool active = c.isActive();
    if (active != (c.m_body != nullptr)) {
        active ? enter(c) : leave(c);
    }
    if (c.m_body == nullptr) {
        return;
    }
    Object& object = c.object();
    if (layerIndex(object) != c.m_builtLayer) {
        c.m_builtLayer = layerIndex(object);
        for (b2Fixture* f : c.m_fixtures) {
            f->Refilter();
        }
        for (b2Fixture* f : c.m_standIns) {
            f->Refilter();
        }
    }
    const std::uint64_t version = object.transformVersion();
    if (version == c.m_syncedVersion) {
        return;
    }
    c.m_syncedVersion = version;
    if (bodyFor(c) != c.m_rigidBody || object.lossyScale().xy() != c.m_builtScale) {
        rebuild(c);
        return;
    }
    if (c.m_rigidBody != nullptr && &c.m_rigidBody->object() != &object) {
        const Pose relative = poseWithin(object, c.m_rigidBody->object());
        if (vec(relative.position) != c.m_builtPosition || relative.angle != c.m_builtAngle) {
            rebuild(c);
        }
        return;
    }
    if (c.m_ownBody != nullptr) {
        const Pose pose = poseOf(object);
        if (pose.position != c.m_ownBody->GetPosition() || pose.angle != c.m_ownBody->GetAngle()) {
            c.m_ownBody->SetTransform(pose.position, pose.angle);
            c.m_ownBody->SetAwake(c.isTrigger); // so that it meets bodies at rest where it now stands
        }
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (RigidBody2D* rb : bodies) {
        b2Body* body = rb->m_body;
        if (body == nullptr || body->GetType() == b2_staticBody || !body->IsEnabled()) {
            continue;
        }
        readVelocity(*rb);
        const Vec2 position = vec(body->GetPosition());
        const float angle = body->GetAngle();
        // An object whose body did not move is not written to, so its version stays the same.
        if (position == rb->m_syncedPosition && angle == rb->m_syncedAngle) {
            continue;
        }
        Object& object = rb->object();
        const Vec2 units = toUnits(position);
        object.setPosition({units.x, units.y, object.position().z});
        // A body that only slid leaves its object's rotation exactly as it was.
        if (angle != rb->m_syncedAngle) {
            object.setRotation(Quat::fromAngle(angle * kRadToDeg));
        }
        rb->m_syncedPosition = position;
        rb->m_syncedAngle = angle;
        // Read after the setters, so the next sync does not take this write for a move by the game
        // and push a pose rounded by the unit conversion back into the body.
        rb->m_syncedVersion = object.transformVersion();
    }
}

// The velocity fields follow the body; a velocity the body kept reads back exactly as it was set.
void PhysicsWorld::Impl::readVelocity(RigidBody2D& rb) {
    const Vec2 v = vec(rb.m_body->GetLinearVelocity());
    // Compared in metres, as the body holds it, because converting to units and back may round.
    if (v != rb.m_syncedVelocity) {
        rb.velocity = toUnits(v);
        rb.m_syncedVelocity = v;
    }
    rb.angularVelocity = rb.m_body->GetAngularVelocity() * kRadToDeg;
}

// ---- Queries --------------------------------------------------------------------------------

template <class Fn> void PhysicsWorld::Impl::forEachNearby(const b2AABB& box, Fn&& fn) const {
    struct Query {
        const b2BroadPhase& broadPhase;
        Fn& fn;
        bool QueryCallback(int32 proxyId) {
            const auto& proxy = *static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            return TriggerContacts::isStandIn(*proxy.fixture) || fn(proxy);
        }
    } query{broadPhase(), fn};
    broadPhase().Query(&query, box);
}

bool PhysicsWorld::Impl::touchesLayers(const Collider& c, LayerMask layers) const {
    if (!inWorld(c)) {
        return false;
    }
    const int layer = layerIndex(c.object());
    bool found = false;
    for (const b2Fixture* f : c.m_fixtures) {
        for (int child = 0; child < f->GetShape()->GetChildCount() && !found; ++child) {
            // The box is grown by the skin, or a neighbour within the allowed gap might never be
            // offered.
            forEachNearby(grown(f->GetAABB(child), kTouchSkin), [&](const b2FixtureProxy& proxy) {
                const Collider* other = colliderOf(proxy.fixture);
                const int otherLayer = layerIndex(other->object());
                // Leaves out the collider itself, trigger areas, others on the same body, and
                // layers outside the mask or not colliding with this one. Returning true moves on
                // to the next candidate.
                if (other == &c || other->isTrigger || proxy.fixture->GetBody() == c.m_body ||
                    !layers.contains(otherLayer) || !settings.layersCollide(layer, otherLayer)) {
                    return true;
                }
                found = distanceBetween(f, child, proxy.fixture, proxy.childIndex) <= kTouchSkin;
                return !found;
            });
        }
    }
    return found;
}

// Asks about geometry alone: layers, triggers and shared bodies play no part. The box test spares
// most pairs the costlier distance.
bool PhysicsWorld::Impl::touches(const Collider& a, const Collider& b) const {
    if (&a == &b || !inWorld(a) || !inWorld(b)) {
        return false;
    }
    for (const b2Fixture* fa : a.m_fixtures) {
        for (int ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
            const b2AABB near = grown(fa->GetAABB(ca), kTouchSkin);
            for (const b2Fixture* fb : b.m_fixtures) {
                for (int cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb) {
                    if (b2TestOverlap(near, fb->GetAABB(cb)) &&
                        distanceBetween(fa, ca, fb, cb) <= kTouchSkin) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

std::vector<RaycastHit> PhysicsWorld::Impl::raycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                                       LayerMask layers) const {
    std::vector<RaycastHit> hits;
    const Vec2 along = direction.normalized();
    const float length = std::min(maxDistance, kUnboundedRay);
    b2RayCastInput input;
    input.p1 = vec(toMetres(origin));
    input.p2 = vec(toMetres(origin + along * length));
    input.maxFraction = 1.0f;
    // Box2D stops the game on a ray of no length.
    if (!(length > 0) || !finite(input.p1) || !finite(input.p2) || input.p1 == input.p2) {
        return hits;
    }
    struct Cast {
        const b2BroadPhase& broadPhase;
        LayerMask layers;
        float length;
        std::vector<RaycastHit>& hits;
        float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
            const auto& proxy = *static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            if (TriggerContacts::isStandIn(*proxy.fixture)) {
                return in.maxFraction;
            }
            Collider* c = colliderOf(proxy.fixture);
            b2RayCastOutput out;
            const bool hit = proxy.fixture->GetType() == b2Shape::e_chain
                                 ? rayCastChainLink(proxy.fixture, proxy.childIndex, in, out)
                                 : proxy.fixture->RayCast(&out, in, proxy.childIndex);
            if (hit && layers.contains(layerIndex(c->object()))) {
                const b2Vec2 point = in.p1 + out.fraction * (in.p2 - in.p1);
                hits.push_back(
                    {toUnits(vec(point)), vec(out.normal), out.fraction * length, c, &c->object()});
            }
            return in.maxFraction; // keep going to the ray's end: every hit counts
        }
    } cast{broadPhase(), layers, length, hits};
    broadPhase().RayCast(&cast, input);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
    });
    // Each collider once, where the ray first meets it: the seams inside a concave polygon and the
    // vertex two chain links share would otherwise give it twice.
    std::vector<RaycastHit> first;
    for (const RaycastHit& hit : hits) {
        if (std::none_of(first.begin(), first.end(),
                         [&](const RaycastHit& h) { return h.collider == hit.collider; })) {
            first.push_back(hit);
        }
    }
    hits.swap(first);
    return hits;
}

// ---- The world ------------------------------------------------------------------------------

// Bodies find their scene through their components; the world needs only its settings.
PhysicsWorld::PhysicsWorld(Scene& /*scene*/, const PhysicsSettings& settings)
    : m_impl(std::make_unique<Impl>(settings)) {
    // Has to be set before anything is added, because add hands this pointer to the components as
    // their world.
    m_impl->owner = this;
}

// Defined here, where Impl is a complete type, as the owning pointer needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const {
    return m_impl->settings;
}

void PhysicsWorld::step(float seconds) {
    m_impl->sync();
    m_impl->syncStandIns();
    m_impl->world.Step(seconds, kVelocityIterations, kPositionIterations);
    m_impl->collideAfterStep();
    m_impl->writeBack();
    m_impl->triggers.update(m_impl->contacts.overlaps());
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                                 LayerMask layers) {
    // Objects may have moved since the last step; syncing lets the ray meet them where they stand
    // now.
    m_impl->sync();
    return m_impl->raycastAll(origin, direction, maxDistance, layers);
}

} // namespace toad
