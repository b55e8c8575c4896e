#include "platform/ui/PointerInput.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace toad {

Button* PointerInput::buttonAt(const Scene& scene, Vec2 canvasPoint) {
    const std::vector<Canvas*> canvases = Canvas::canvasesOf(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (const Object* hit = (*it)->hitTest(canvasPoint)) {
            // Like a click on a button's own label or picture, the hit goes to the nearest
            // button at or above the element that caught it.
            Button* button = hit->getComponentInParent<Button>();
            return button != nullptr && button->isActive() ? button : nullptr;
        }
    }
    return nullptr;
}

void PointerInput::pointerDown(Scene& scene, int pointer, Vec2 canvasPoint) {
    // A pointer that goes down again without having gone up lost its up event: let go.
    drop(pointer, false, canvasPoint);
    Button* button = buttonAt(scene, canvasPoint);
    if (button == nullptr || !button->interactable || button->isPressed()) {
        return;
    }
    button->press();
    m_held[pointer].reset(button);
}

void PointerInput::pointerUp(int pointer, Vec2 canvasPoint) {
    drop(pointer, true, canvasPoint);
}

void PointerInput::drop(int pointer, bool click, Vec2 canvasPoint) {
    const auto held = m_held.find(pointer);
    if (held == m_held.end()) {
        return;
    }
    Button* button = held->second.get();
    m_held.erase(held);
    if (button != nullptr) {
        button->release(click && UIRect::spaceOf(button->object()).onCanvas().contains(canvasPoint));
    }
}

void PointerInput::cancelAll() {
    for (auto& [pointer, held] : m_held) {
        if (Button* button = held.get()) {
            button->release(false);
        }
    }
    m_held.clear();
}

} // namespace toad
