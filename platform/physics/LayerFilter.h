#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace toad {

class Collider;
class Object;

// Box2D's own filter has 16 bits; the game's 32 layers and their matrix decide here instead.
// Trigger areas make no Box2D contacts at all: the overlap pass after each step serves them.
class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const PhysicsSettings& settings) : m_settings(settings) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // The object's layer; one outside 0..31 counts as layer 0.
    static int layerOf(const Object& o);
    static Collider* colliderOf(const b2Fixture* f);

  private:
    const PhysicsSettings& m_settings;
};

} // namespace toad
