#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PressListener.h"

#include <string>
#include <vector>

namespace toad {

// An on-screen control with more to say than a click: it goes on the object of a Button and
// fires stEV on every press, whileEV on every frame while held, endEV on every release, and doubEV
// on a quick second press: one that comes less than doubTime after the previous press, by frame
// time or by physics time. Both timers start at 0, so a press right after the control appears
// counts as a second press.
class ProButton : public Component, public PressListener {
  public:
    bool state = false; // held
    float doubTime = 0.1f;
    Event stEV;
    Event whileEV;
    Event endEV;
    Event doubEV;

    void ResetTimers();

    void onPhysicsStep() override;
    void onFrame() override;
    void onButtonPress() override;
    void onButtonRelease() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    float m_fixedTimer = 0; // physics time since the last press
    float m_updTimer = 0;   // frame time since the last press
};

} // namespace toad
