#pragma once

#include "platform/core/Component.h"

namespace toad {

// Keeps its object (a hazard on a dune tile) only from a share of the journey on: 0 is the start
// of the run, 1 the target city. Tiles laid late in a journey carry every hazard of their
// template, early ones only some, so the ride grows harder on the way. It is decided once, at
// the object's start step, when the laid tile has its place.
class JourneyStage : public Component {
  public:
    float fromShare = 0;

    void onStart() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;
};

} // namespace toad
