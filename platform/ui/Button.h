#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PressListener.h"

namespace toad {

// An on-screen control. A pointer (the mouse or a finger) going down on it presses it; going
// up releases it, and clicks it when still over it. The input file and tests drive it by
// calling press() and release() directly. A button that is not interactable ignores both, and
// one that is deactivated while held is released without a click. Components of the button's
// object that are PressListeners follow every press and release; ClickListeners anywhere in the
// scene hear every click.
class Button : public Component {
  public:
    Event onPress;
    Event onRelease;
    Event onClick;
    bool interactable = true;

    bool isPressed() const { return m_pressed; }
    void press();
    // Fires onRelease, then onClick when the pointer is still over the button.
    void release(bool overButton = true);
    // A press and a release over the button.
    void tap();

    void onDisable() override;

  private:
    // Tells the PressListener components of this object, after the button's own event.
    void notifyListeners(void (PressListener::*notice)(), const char* what);
    // Tells every ClickListener of the scene, after the button's own onClick.
    void notifyClickListeners();

    bool m_pressed = false;
};

} // namespace toad
