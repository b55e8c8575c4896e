/*
 * Turns press and release calls into events, with m_pressed making sure that a release fires only
 * after a press.
 */
#include "platform/ui/Button.h"

namespace toad {

TOAD_COMPONENT(Button) {
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.field("onClick", &Button::onClick);
    t.field("interactable", &Button::interactable);
}

void Button::press() {
    if (m_pressed || !interactable || !isActive()) {
        return;
    }
    m_pressed = true;
    onPress.fire();
}

void Button::release(bool overButton) {
    if (!m_pressed) {
        return;
    }
    // Cleared before the events fire, so a handler that calls release() again does nothing.
    m_pressed = false;
    onRelease.fire();
    // Read after onRelease, whose handlers can still prevent the click.
    if (overButton && interactable) {
        onClick.fire();
    }
}

void Button::tap() {
    press();
    release();
}

void Button::onDisable() {
    if (m_pressed) {
        release(false);
    }
}

} // namespace toad
