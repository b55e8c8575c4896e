/*
 * Switches its object off at its start step when the scene's first dune generator finds the spot
 * calm or its stage too low. Without a generator the object keeps its state.
 */
#include "run/JourneyStage.h"

#include "platform/core/Scene.h"
#include "run/TileGenerator.h"

namespace toad {

TOAD_COMPONENT(JourneyStage) {
    t.field("fromShare", &JourneyStage::fromShare);
}

void JourneyStage::onStart() {
    const auto generators = scene().componentsOf<TileGenerator>();
    if (generators.empty()) {
        return;
    }
    const TileGenerator& generator = *generators.front();
    const Vec3 here = object().position();
    // With `fromShare` 0.5, a stage of 0.4 hides the object, while exactly 0.5 keeps it.
    if (generator.calmAt(here) || generator.stageAt(here) < fromShare) {
        object().setActive(false);
    }
}

void JourneyStage::reportSceneFaults(std::vector<std::string>& faults) const {
    if (fromShare < 0 || fromShare > kLastStage) {
        faults.push_back("object '" + object().id() + "': JourneyStage fromShare " +
                         std::to_string(fromShare) + " lies outside the ride's stages (0 to " +
                         std::to_string(kLastStage) + ")");
    }
}

} // namespace toad
