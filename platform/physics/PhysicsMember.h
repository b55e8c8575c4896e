#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace toad {

// What a rigid body and a collider share: their place in the scene's physics world. Each joins
// the world when it is created, takes part while enabled, stands out while disabled, and is
// forgotten when removed. Self's destructor calls leaveWorld(), while Self is still whole.
template <class Self> class PhysicsMember : public Component {
  public:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onRemove() override;

  protected:
    void leaveWorld();

    // The world it joined; null before that and once it is forgotten.
    PhysicsWorld* m_world = nullptr;

  private:
    friend struct PhysicsWorld::Impl;

    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace toad
