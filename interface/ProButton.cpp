/*
 * Turns a Button's press and release into four events. Two timers, one advanced by physics steps
 * and one by frames, run from the last press and are compared with `doubTime` at the next.
 */
#include "interface/ProButton.h"

#include "platform/ui/Button.h"

namespace toad {

TOAD_COMPONENT(ProButton) {
    t.field("state", &ProButton::state);
    t.field("doubTime", &ProButton::doubTime);
    t.field("stEV", &ProButton::stEV);
    t.field("whileEV", &ProButton::whileEV);
    t.field("endEV", &ProButton::endEV);
    t.field("doubEV", &ProButton::doubEV);
    t.op("ResetTimers", &ProButton::ResetTimers);
}

void ProButton::ResetTimers() {
    m_fixedTimer = 0;
    m_updTimer = 0;
}

void ProButton::onPhysicsStep() {
    m_fixedTimer += Time::kPhysicsStep;
}

void ProButton::onFrame() {
    m_updTimer += time().deltaTime;
    if (state) {
        whileEV.fire();
    }
}

void ProButton::onButtonPress() {
    stEV.fire();
    state = true;
    // One timer under the limit is enough: with `doubTime` 0.1, readings of 0.12 and 0.08 still
    // count as a double press.
    if (m_fixedTimer < doubTime || m_updTimer < doubTime) {
        doubEV.fire();
    }
    // Restarted after a double press too, so a quick third press fires doubEV again.
    ResetTimers();
}

void ProButton::onButtonRelease() {
    endEV.fire();
    state = false;
}

void ProButton::reportSceneFaults(std::vector<std::string>& faults) const {
    if (object().getComponent<Button>() == nullptr) {
        faults.push_back("object '" + object().id() +
                         "': ProButton has no Button on its object to take presses from");
    }
}

} // namespace toad
