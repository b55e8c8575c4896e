#pragma once

#include "platform/core/Component.h"

namespace toad {

// A jump pad. Push (bound in the scene data, typically to a Trigger's onEnter) throws the toad:
// `force.x` adds to its horizontal speed and `force.y` becomes its vertical speed.
class JumpPl : public Component {
  public:
    ObjectRef zh; // the toad, looked up at creation
    Vec2 force;   // world units per second

    void Push();

    void onCreate() override;
};

} // namespace toad
