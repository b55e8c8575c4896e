/*
 * Turns SDL's controller events into PadButton presses and releases on an Input. handle() sorts
 * each event: added and removed pads update m_open, buttons are translated directly, and left
 * stick motion passes through a per-pad state that makes d-pad presses of it. pump() feeds
 * handle() from SDL's queue. The virtual controller only sets state inside SDL, so its presses
 * reach the Input by the same path once events are pumped and handled.
 */
#include "platform/input/GamePads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace toad {

namespace {

// Past half way a stick counts as pushed; it counts as back only under a third, so a stick held
// near the line does not flicker.
constexpr int kPushed = 16384;
constexpr int kBack = 10923;

// Buttons outside this list, such as the shoulders, give nullopt; handle() still takes their
// events but passes nothing on.
std::optional<PadButton> padButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return std::nullopt;
    }
}

SDL_GameControllerButton sdlButtonOf(PadButton button) {
    // Indexed by PadButton's value, so the order must match the enum's, from South at 0 to Right
    // at 9.
    static constexpr std::array<SDL_GameControllerButton, kPadButtonCount> kButtons = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    return kButtons[static_cast<std::size_t>(button)];
}

// Moves one direction of the stick past its line, either way.
void follow(bool& pushed, bool now, PadButton as, Input& input) {
    // A moving stick sends many motion events; only a crossing of the line may become a press or
    // release.
    if (now == pushed) {
        return;
    }
    pushed = now;
    if (now) {
        input.padDown(as);
    } else {
        input.padUp(as);
    }
}

// The line depends on the present state. A value of 12000 keeps a pushed direction pushed, being
// above 10923, but does not push one that is at rest, being below 16384.
bool pushedPast(bool pushed, int value) {
    return pushed ? value > kBack : value > kPushed;
}

} // namespace

std::unique_ptr<GamePads> GamePads::start(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GamePads> pads(new GamePads());
    // Pads plugged in before the start announce themselves with SDL's added events as well.
    return pads;
}

GamePads::~GamePads() {
    // Controllers are closed before the subsystem they belong to is shut down.
    for (auto& [id, controller] : m_open) {
        SDL_GameControllerClose(controller);
    }
    detachVirtual();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::detachVirtual() {
    if (m_virtual != nullptr) {
        // m_virtual becomes null at once, so a second call, such as the destructor's after an
        // explicit unplug, does nothing.
        SDL_JoystickClose(std::exchange(m_virtual, nullptr));
        SDL_JoystickDetachVirtual(m_virtualIndex);
    }
}

void GamePads::setVirtualStick(float x, float y) {
    if (m_virtual != nullptr) {
        // Clamping keeps the product within Sint16: -1 gives -32767 and 1 gives 32767. Exactly 0.5
        // is cut to 16383, which is not past kPushed, so a virtual push needs slightly more than
        // half.
        const auto axis = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767); };
        SDL_JoystickSetVirtualAxis(m_virtual, SDL_CONTROLLER_AXIS_LEFTX, axis(x));
        SDL_JoystickSetVirtualAxis(m_virtual, SDL_CONTROLLER_AXIS_LEFTY, axis(y));
    }
}

void GamePads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    // The device index serves only for opening; later events name the pad by its instance id, so
    // that is the key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (!m_open.emplace(id, controller).second) {
        // SDL counts opens of the same controller, so this close gives back the second one and the
        // stored pointer stays usable.
        SDL_GameControllerClose(controller); // announced twice: already open
    }
}

void GamePads::close(SDL_JoystickID id, Input& input) {
    const auto found = m_open.find(id);
    // A removed device that open() never took has no entry and does not count as lost.
    if (found == m_open.end()) {
        return;
    }
    SDL_GameControllerClose(found->second);
    m_open.erase(found);
    m_sticks.erase(id);
    // What the pad held is let go: nothing stays pressed by a pad that is gone.
    for (int b = 0; b < kPadButtonCount; ++b) {
        input.padUp(static_cast<PadButton>(b));
    }
    m_lost = true;
}

void GamePads::stick(SDL_JoystickID id, Uint8 axis, Sint16 value, Input& input) {
    // The first motion of a pad creates its state with every direction at rest.
    Stick& s = m_sticks[id];
    const int v = value;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Each axis is tested twice, the second time negated, so one threshold serves both
        // directions. If the stick jumps from full right to -32768, Right is let go first, then
        // 32768 passes the line and Left goes down.
        follow(s.right, pushedPast(s.right, v), PadButton::Right, input);
        follow(s.left, pushedPast(s.left, -v), PadButton::Left, input);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's stick y grows downward.
        follow(s.down, pushedPast(s.down, v), PadButton::Down, input);
        follow(s.up, pushedPast(s.up, -v), PadButton::Up, input);
    }
}

bool GamePads::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added event `which` is a device index; for a removed one it is an instance id.
        // The two must not be exchanged.
        open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = padButtonOf(e.cbutton.button)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                input.padDown(*button);
            } else {
                input.padUp(*button);
            }
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        stick(e.caxis.which, e.caxis.axis, e.caxis.value, input);
        return true;
    default:
        return false;
    }
}

void GamePads::pump(Input& input) {
    // SDL_PeepEvents does not collect new input itself, so the queue is filled first.
    SDL_PumpEvents();
    SDL_Event e;
    // The range also covers touchpad, sensor and remapping events. handle() refuses those, so they
    // are taken off the queue and dropped.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
        handle(e, input);
    }
}

bool GamePads::attachVirtual(std::string& error) {
    // Calling again while plugged in succeeds without adding a second controller.
    if (m_virtual != nullptr) {
        return true;
    }
    m_virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
    if (m_virtualIndex < 0 || (m_virtual = SDL_JoystickOpen(m_virtualIndex)) == nullptr) {
        error = std::string("cannot plug in a virtual controller: ") + SDL_GetError();
        return false;
    }
    return true;
}

void GamePads::setVirtual(PadButton button, bool down) {
    if (m_virtual != nullptr) {
        // This changes only SDL's record of the button; the Input hears of it when the resulting
        // event is handled.
        SDL_JoystickSetVirtualButton(m_virtual, sdlButtonOf(button), down ? SDL_PRESSED : SDL_RELEASED);
    }
}

} // namespace toad
