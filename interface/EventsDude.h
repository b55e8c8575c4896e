#pragma once

#include "platform/core/Component.h"

namespace toad {

// Fires one scene-bound event when its object starts and another on every frame, for scene data
// that needs a start or a frame of its own.
class EventsDude : public Component {
  public:
    // Scene data calls it "onStart"; the name of the start step is taken in code.
    Event onStartEvent;
    Event onUpdate;

    void onStart() override;
    void onFrame() override;
};

} // namespace toad
