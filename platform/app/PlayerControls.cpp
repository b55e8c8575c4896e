#include "platform/app/PlayerControls.h"

#include "platform/app/FocusPause.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/QuitQuestion.h"
#include "platform/ui/UIRect.h"

#include <SDL_scancode.h>

#include <utility>

namespace toad {

namespace {

// Whether the ride's own control shows: Space and the controller's south button are its.
bool rideShows(const Scene& scene) {
    for (const Button* button : scene.componentsOf<Button>()) {
        if (button->role == ButtonRole::Action && button->isActive()) {
            return true;
        }
    }
    return false;
}

// A back control that a pointer could press: one that nothing covers, so it belongs to what
// is on top (a popup's OK, not the screen's way back under it).
Button* shownBack(const Scene& scene) {
    for (Button* button : scene.componentsOf<Button>()) {
        if (button->role != ButtonRole::Back || !button->isActive() || !button->interactable ||
            button->object().getComponent<UIRect>() == nullptr) {
            continue;
        }
        const Vec2 middle = UIRect::spaceOf(button->object()).onCanvas().centre();
        if (PointerInput::buttonAt(scene, middle) == button) {
            return button;
        }
    }
    return nullptr;
}

bool pressedAny(const Input& input, std::initializer_list<Key> keys) {
    for (Key key : keys) {
        if (input.pressedThisFrame(key)) {
            return true;
        }
    }
    return false;
}

} // namespace

void PlayerControls::beforeFrame(Engine& engine, FocusPause& pause) {
    if (!engine.hasScene()) {
        return;
    }
    const Input& input = engine.input();
    if (input.padPressedThisFrame(PadButton::Start)) {
        pause.playerPause();
        return;
    }
    const bool riding = rideShows(engine.scene());
    if (m_ring.visible()) {
        m_ring.refresh(engine.scene());
        navigate(engine);
        confirm(engine);
    } else if (input.anyPressedThisFrame()) {
        // Keys are in use: the ring shows where it is, and the key that showed it goes on to
        // whatever else hears it (a held Space still starts the ride).
        m_ring.show(engine.scene());
    }
    if (input.pressedThisFrame(SDL_SCANCODE_ESCAPE) || input.padPressedThisFrame(PadButton::East)) {
        goBack(engine, pause, riding);
        // The ring shows where it is now (on a question's answer, if one came up).
        if (pause.running()) {
            m_ring.show(engine.scene());
        }
    }
}

void PlayerControls::navigate(Engine& engine) {
    const Input& input = engine.input();
    const bool shift = input.held(SDL_SCANCODE_LSHIFT) || input.held(SDL_SCANCODE_RSHIFT);
    std::optional<FocusRing::Move> move;
    if (input.pressedThisFrame(SDL_SCANCODE_TAB)) {
        move = shift ? FocusRing::Move::Previous : FocusRing::Move::Next;
    } else if (input.pressedThisFrame(SDL_SCANCODE_UP) || input.padPressedThisFrame(PadButton::Up)) {
        move = FocusRing::Move::Up;
    } else if (input.pressedThisFrame(SDL_SCANCODE_DOWN) || input.padPressedThisFrame(PadButton::Down)) {
        move = FocusRing::Move::Down;
    } else if (input.pressedThisFrame(SDL_SCANCODE_LEFT) || input.padPressedThisFrame(PadButton::Left)) {
        move = FocusRing::Move::Left;
    } else if (input.pressedThisFrame(SDL_SCANCODE_RIGHT) || input.padPressedThisFrame(PadButton::Right)) {
        move = FocusRing::Move::Right;
    }
    if (!move) {
        return;
    }
    m_ring.move(engine.scene(), *move);
}

void PlayerControls::confirm(Engine& engine) {
    Input& input = engine.input();
    const bool enter = pressedAny(input, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER});
    const bool action = input.pressedThisFrame(Input::space());
    if (!enter && !action) {
        return;
    }
    auto* button = dynamic_cast<Button*>(m_ring.focused());
    if (button == nullptr) {
        return;
    }
    // The control takes the key: nothing else hears it (the toad does not start as well, a
    // dialogue does not move on twice).
    input.swallow(SDL_SCANCODE_RETURN);
    input.swallow(SDL_SCANCODE_KP_ENTER);
    if (action) {
        input.swallow(Input::space());
    }
    button->tap();
}

void PlayerControls::goBack(Engine& engine, FocusPause& pause, bool riding) {
    Scene& scene = engine.scene();
    if (Button* back = shownBack(scene)) {
        back->tap();
    } else if (riding && FocusRing::targetsOf(scene).empty()) {
        // The bare ride; with a dialogue up the toad stands already, and Escape leaves it be.
        pause.playerPause();
    } else if (QuitQuestion* question = QuitQuestion::of(scene)) {
        question->Ask();
    }
}

void PlayerControls::padLost(FocusPause& pause) {
    pause.playerPause();
}

} // namespace toad
