/*
 * Tracks which keys and controller buttons are held and which went down or up during the frame.
 * Each change is told to the observer first, then made inside tracking(), which compares held()
 * before and after to note a press or release. Space has two sources, the keyboard and the south
 * button, and a swallowed key reads as not held until all its sources let go. beginFrame() has to
 * run before a frame's events, or the last frame's presses would be seen again.
 */
#include "platform/input/Input.h"

#include <SDL_keyboard.h>

#include <string>
#include <utility>

namespace toad {

Key Input::keyFromName(std::string_view name) {
    // SDL needs a null-terminated string, which a string_view does not promise, hence the copy.
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<Key>(code);
}

namespace {

constexpr std::pair<std::string_view, PadButton> kPadNames[] = {
    {"a", PadButton::South},       {"b", PadButton::East},      {"x", PadButton::West},
    {"y", PadButton::North},       {"back", PadButton::Back},   {"start", PadButton::Start},
    {"dpup", PadButton::Up},       {"dpdown", PadButton::Down}, {"dpleft", PadButton::Left},
    {"dpright", PadButton::Right},
};

} // namespace

std::string Input::padButtonName(PadButton button) {
    for (const auto& [text, b] : kPadNames) {
        if (b == button) {
            return std::string(text);
        }
    }
    return "?";
}

std::optional<PadButton> Input::padButtonFromName(std::string_view name) {
    for (const auto& [text, button] : kPadNames) {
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
    // Only Space has a second source; any other key is held by the keyboard alone.
    return m_keys.contains(key) || (key == space() && padHeld(PadButton::South));
}

bool Input::held(Key key) const {
    return heldBySource(key) && !m_swallowed.contains(key);
}

template <typename Change> void Input::tracking(Key key, Change change) {
    // With Space and South both down, letting go of one leaves held() true before and after, so no
    // release is noted until the other comes up. A swallowed key reads false both times, so its
    // coming up notes no release either.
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

std::string Input::keyName(Key key) {
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

void Input::tell(InputChange change) const {
    if (m_observer) {
        m_observer(change);
    }
}

void Input::keyDown(Key key) {
    tell({InputChange::Kind::KeyDown, key});
    tracking(key, [&] { m_keys.insert(key); });
}

void Input::keyUp(Key key) {
    tell({InputChange::Kind::KeyUp, key});
    tracking(key, [&] { m_keys.erase(key); });
}

void Input::padDown(PadButton b) {
    tell({InputChange::Kind::PadDown, -1, b});
    // A repeated down of a button already held is not a new press.
    if (!m_padHeld[index(b)]) {
        m_padPressed[index(b)] = true;
    }
    // Every button goes through here, but only South can change whether Space is held; for the
    // others nothing is noted.
    tracking(space(), [&] { m_padHeld[index(b)] = true; });
}

void Input::padUp(PadButton b) {
    tell({InputChange::Kind::PadUp, -1, b});
    tracking(space(), [&] { m_padHeld[index(b)] = false; });
}

void Input::swallow(Key key) {
    tell({InputChange::Kind::Swallow, key});
    // A key that nobody holds is not marked, as the mark would otherwise hide its next press.
    if (heldBySource(key)) {
        m_swallowed.insert(key);
        m_pressed.erase(key);
    }
}

// Every key and button let go one by one, as if each came up: what hears them one by one (a
// recording) hears it all.
void Input::releaseAll() {
    while (!m_keys.empty()) {
        // keyUp() takes the key by value and erases it from the set, so each turn removes one and
        // the loop ends.
        keyUp(*m_keys.begin());
    }
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (m_padHeld[static_cast<std::size_t>(b)]) {
            padUp(static_cast<PadButton>(b));
        }
    }
}

void Input::beginFrame() {
    // Only the frame's changes are cleared; held and swallowed keys carry over. A key that goes
    // down and up within one frame reads as both pressed and released until this runs.
    m_pressed.clear();
    m_released.clear();
    m_padPressed.reset();
}

} // namespace toad
