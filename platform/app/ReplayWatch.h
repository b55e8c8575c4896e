#pragma once

#include "platform/app/ReplayPlayer.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace toad {

class Engine;
class Scene;

// A recording watched in the window, in place of the game, with a bar along the foot of the screen
// to pause, play at x1, x2 or x4 and leave. The game under it waits where it was, untouched.
//
// Keys: Space or P pauses and goes on, Right and Left change the speed, Escape leaves. The bar's
// controls take clicks and taps.
class ReplayWatch {
  public:
    // Starts watching; false, with `error` saying why, when this game cannot play the recording.
    bool begin(Replay replay, Engine& host, std::string& error);
    bool active() const { return m_player != nullptr; }
    void leave() { m_player.reset(); }

    // One shown frame: no recorded frame while paused, else as many as the speed says. The watch
    // stays on its last frame at the end, until it is left.
    void frame();
    Scene& scene();
    void key(int scancode);
    // A click or tap: on the bar's controls it uses them; the rest of the screen is the replay's.
    void click(Vec2 canvasPoint);
    std::vector<Renderer::OverlayControl> bar() const;

  private:
    enum class Control { Pause, Speed, Leave };
    struct Placed {
        Control control;
        Rect rect;
        int speed = 0; // the speed a Speed control plays at
    };
    static constexpr int kFastest = 4;
    static const std::vector<Placed>& layout();
    void use(const Placed& placed);

    std::unique_ptr<ReplayPlayer> m_player;
    int m_speed = 1;
    bool m_paused = false;
};

} // namespace toad
