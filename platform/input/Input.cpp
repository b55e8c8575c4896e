/*
 * Turns key events into sets: presses and releases gather until beginFrame() clears them, while
 * held keys carry over.
 */
#include "platform/input/Input.h"

#include <SDL_keyboard.h>

#include <string>

namespace toad {

Key Input::keyFromName(std::string_view name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<Key>(code);
}

Key Input::space() {
    return SDL_SCANCODE_SPACE;
}

void Input::keyDown(Key key) {
    // A repeated down for a held key inserts nothing, so it does not count as a new press.
    if (m_held.insert(key).second) {
        m_pressed.insert(key);
    }
}

void Input::keyUp(Key key) {
    if (m_held.erase(key) > 0) {
        m_released.insert(key);
    }
}

void Input::releaseAll() {
    for (Key key : m_held) {
        m_released.insert(key);
    }
    m_held.clear();
}

void Input::beginFrame() {
    m_pressed.clear();
    m_released.clear();
}

} // namespace toad
