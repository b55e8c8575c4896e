#pragma once

#include "platform/core/Component.h"

namespace toad {

// Keeps its object (a hazard on a dune tile) only from a stage of the ride on: the share of the
// journey (0 at the start of the run, 1 at the target city) plus what the journeys already
// ridden add (the dune generator's stage). Tiles laid late in a journey, or on a later journey,
// carry more of their template's hazards, so the ride grows harder on the way and over the
// game; none stands in the generator's calm opening. It is decided once, at the object's start
// step, when the laid tile has its place.
class JourneyStage : public Component {
  public:
    // Up to the first journey's end plus the most the journeys ridden can add.
    static constexpr float kLastStage = 2;

    float fromShare = 0;

    void onStart() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;
};

} // namespace toad
