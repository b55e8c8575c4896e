#include "run/JourneyStage.h"

#include "platform/core/Scene.h"
#include "run/Score.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(JourneyStage) {
    t.field("fromShare", &JourneyStage::fromShare);
}

void JourneyStage::onStart() {
    Object* toad = scene().findWithTag("Player");
    const Score* score = toad != nullptr ? toad->getComponent<Score>() : nullptr;
    const int journey = keys::distanceToTargetCity.get(settings());
    if (score == nullptr || journey <= 0) {
        return;
    }
    const float share = static_cast<float>(score->GetDist(object().position())) / static_cast<float>(journey);
    if (share < fromShare) {
        object().setActive(false);
    }
}

void JourneyStage::reportSceneFaults(std::vector<std::string>& faults) const {
    if (fromShare < 0 || fromShare > 1) {
        faults.push_back("object '" + object().id() + "': JourneyStage fromShare " +
                         std::to_string(fromShare) + " lies outside the journey (0 to 1)");
    }
}

} // namespace toad
