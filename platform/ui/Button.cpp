#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/ClickListener.h"

namespace toad {

TOAD_COMPONENT(Button) {
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.field("onClick", &Button::onClick);
    t.field("interactable", &Button::interactable);
    t.field("role", &Button::role);
    t.field("focusOnShow", &Button::focusOnShow);
    t.field("focusable", &Button::focusable);
}

void Button::press() {
    if (m_pressed || !interactable || !isActive()) {
        return;
    }
    m_pressed = true;
    recordAsInput(InputEvent::Kind::Press);
    onPress.fire();
    notifyListeners(&PressListener::onButtonPress, "press");
}

void Button::release(bool overButton) {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    recordAsInput(overButton ? InputEvent::Kind::Release : InputEvent::Kind::Cancel);
    onRelease.fire();
    notifyListeners(&PressListener::onButtonRelease, "release");
    if (overButton && interactable) {
        onClick.fire();
        notifyClickListeners();
    }
}

// A press from outside the frame (a pointer, a key, the input file) is the player's, and goes
// into the recording of the session; one the game makes itself plays again on its own.
void Button::recordAsInput(InputEvent::Kind kind) {
    if (!engine().insideFrame()) {
        engine().recorder().control(kind, object().name());
    }
}

void Button::notifyClickListeners() {
    if (isRemoved()) {
        return; // the click removed its own button, with the scene it stood in
    }
    for (ClickListener* listener : scene().componentsOf<ClickListener>()) {
        auto& component = dynamic_cast<Component&>(*listener);
        runGuarded(component, "click", [&] { listener->onAnyButtonClick(*this); });
    }
}

void Button::notifyListeners(void (PressListener::*notice)(), const char* what) {
    // Copy: a listener may add or remove components of this object.
    const std::vector<std::shared_ptr<Component>> components = object().components();
    for (const auto& component : components) {
        if (auto* listener = dynamic_cast<PressListener*>(component.get());
            listener != nullptr && !component->isRemoved()) {
            runGuarded(*component, what, [&] { (listener->*notice)(); });
        }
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
