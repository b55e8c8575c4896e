#pragma once

#include "platform/core/Component.h"

namespace toad {

// A general-purpose area on a trigger collider: fires onEnter when `target` (the toad unless the
// scene sets another object) enters it and onStay on every physics step while it is inside.
// With `doOnce`, onEnter fires only the first time; onStay keeps firing.
class Trigger : public Component {
  public:
    ObjectRef target;
    Event onEnter;
    Event onStay;
    bool doOnce = false;

    bool isOff() const { return m_isOff; }

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

  private:
    bool isTarget(const Collider& other) const;

    bool m_isOff = false;
};

} // namespace toad
