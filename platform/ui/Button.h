#pragma once

#include "platform/app/InputScript.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PressListener.h"

namespace toad {

// What a control is to the keyboard and a controller, as the scene says. A back control is
// pressed by Escape (or a controller's east button): a screen's way back, a popup's OK, the safe
// answer of a question. An action control is the ride's own on-screen button: the focus ring
// skips it, and while one shows, Space and a controller's south button belong to the ride and a
// press on the game area that no other control takes presses it (one switch plays the ride).
enum class ButtonRole : int { Plain, Back, Action };
TOAD_ENUM_NAMES(ButtonRole, "Plain", "Back", "Action");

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
    ButtonRole role = ButtonRole::Plain;
    // The focus ring goes to this control when it comes into view (a dialogue's next line, a
    // question's safe answer, a screen's main control), and back where it was once it goes.
    bool focusOnShow = false;
    // False for controls the keyboard never visits (the developer's tools).
    bool focusable = true;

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
    void recordAsInput(InputEvent::Kind kind);

    bool m_pressed = false;
};

} // namespace toad
