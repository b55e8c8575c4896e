#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace toad {

class Collider;
class Object;

// Box2D's own filter has 16 bits; the game's 32 layers and their matrix decide here instead.
//
// Trigger areas are Box2D sensors: a pair where one is a trigger area makes a contact (and so the
// trigger events) when their layers collide and one of the two has a rigid body, whatever the
// body types. Box2D itself pairs a kinematic or static body only with a dynamic one; a trigger
// area of its own is a sleeping dynamic body, and where that is not enough a kinematic or static
// body's stand-in (a dynamic twin with sensor copies of its colliders, see TriggerContacts) meets
// the rest for it, kept away from what the real body already meets.
class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const PhysicsSettings& settings) : m_settings(settings) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // The object's layer; one outside 0..31 counts as layer 0.
    static int layerOf(const Object& o);
    static Collider* colliderOf(const b2Fixture* f);

  private:
    bool standInMeets(const b2Fixture& other) const;
    const PhysicsSettings& m_settings;
};

} // namespace toad
