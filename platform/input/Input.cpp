#include "platform/input/Input.h"

#include <SDL_keyboard.h>

#include <string>
#include <utility>

namespace toad {

Key Input::keyFromName(std::string_view name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<Key>(code);
}

std::optional<PadButton> Input::padButtonFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, PadButton> kNames[] = {
        {"a", PadButton::South},       {"b", PadButton::East},      {"x", PadButton::West},
        {"y", PadButton::North},       {"back", PadButton::Back},   {"start", PadButton::Start},
        {"dpup", PadButton::Up},       {"dpdown", PadButton::Down}, {"dpleft", PadButton::Left},
        {"dpright", PadButton::Right},
    };
    for (const auto& [text, button] : kNames) {
        if (text == name) {
            return button;
        }
    }
    return std::nullopt;
}

Key Input::space() {
    return SDL_SCANCODE_SPACE;
}

bool Input::heldBySource(Key key) const {
    return m_keys.contains(key) || (key == space() && padHeld(PadButton::South));
}

bool Input::held(Key key) const {
    return heldBySource(key) && !m_swallowed.contains(key);
}

template <typename Change> void Input::tracking(Key key, Change change) {
    const bool before = held(key);
    change();
    if (!heldBySource(key)) {
        m_swallowed.erase(key);
    }
    const bool after = held(key);
    if (!before && after) {
        m_pressed.insert(key);
    } else if (before && !after) {
        m_released.insert(key);
    }
}

void Input::keyDown(Key key) {
    tracking(key, [&] { m_keys.insert(key); });
}

void Input::keyUp(Key key) {
    tracking(key, [&] { m_keys.erase(key); });
}

void Input::padDown(PadButton b) {
    if (!m_padHeld[index(b)]) {
        m_padPressed[index(b)] = true;
    }
    tracking(space(), [&] { m_padHeld[index(b)] = true; });
}

void Input::padUp(PadButton b) {
    tracking(space(), [&] { m_padHeld[index(b)] = false; });
}

void Input::swallow(Key key) {
    if (heldBySource(key)) {
        m_swallowed.insert(key);
        m_pressed.erase(key);
    }
}

void Input::releaseAll() {
    for (Key key : m_keys) {
        if (held(key)) {
            m_released.insert(key);
        }
    }
    if (held(space())) {
        m_released.insert(space());
    }
    m_keys.clear();
    m_swallowed.clear();
    m_padHeld.reset();
}

void Input::beginFrame() {
    m_pressed.clear();
    m_released.clear();
    m_padPressed.reset();
}

} // namespace toad
