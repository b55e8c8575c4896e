#pragma once

#include "platform/core/Component.h"

namespace toad {

// Keeps its object upright in the world whatever its parents do.
class ConstRotation : public Component {
  public:
    void SetRotation();

    void onFrame() override { SetRotation(); }
    void onLateFrame() override { SetRotation(); }
    void onPhysicsStep() override { SetRotation(); }
};

} // namespace toad
