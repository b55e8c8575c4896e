#pragma once

#include "platform/input/Input.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace toad {

// The game controllers plugged in, through SDL's game controller API: SDL's own mapping database
// names each pad's buttons by place, and SDL_GAMECONTROLLERCONFIG (or SDL_GAMECONTROLLERCONFIG_FILE)
// adds mappings for pads it does not know. Pads come and go while the game runs. Their buttons go
// to the input as PadButtons; the left stick, pushed past half way, stands for the d-pad.
//
// For input files and tests the game can plug in a controller of its own, SDL's virtual
// joystick, and press its buttons: the presses then come back through SDL like a real pad's.
class GamePads {
  public:
    // Starts SDL's controller subsystem; null with `error` set when it cannot start.
    static std::unique_ptr<GamePads> start(std::string& error);
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Takes a controller event to the input: true when `e` was one.
    bool handle(const SDL_Event& e, Input& input);
    // Takes the controller events waiting in SDL's queue, leaving every other event there.
    void pump(Input& input);
    // Whether a controller went away since the last call.
    bool takeLost() { return std::exchange(m_lost, false); }
    int connected() const { return static_cast<int>(m_open.size()); }

    // The game's own controller, plugged in once; false with `error` set when SDL refuses it.
    bool attachVirtual(std::string& error);
    void setVirtual(PadButton button, bool down);
    // Pushes the game's own controller's left stick, each axis from -1 to 1 (y down, as SDL's).
    void setVirtualStick(float x, float y);
    // Unplugs the game's own controller, as a player pulls a cable.
    void detachVirtual();

  private:
    GamePads() = default;
    void open(int deviceIndex);
    void close(SDL_JoystickID id, Input& input);
    void stick(SDL_JoystickID id, Uint8 axis, Sint16 value, Input& input);

    struct Stick {
        bool left = false, right = false, up = false, down = false;
    };
    std::map<SDL_JoystickID, SDL_GameController*> m_open;
    std::map<SDL_JoystickID, Stick> m_sticks;
    SDL_Joystick* m_virtual = nullptr;
    int m_virtualIndex = -1;
    bool m_lost = false;
};

} // namespace toad
