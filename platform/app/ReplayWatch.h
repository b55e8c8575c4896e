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
    bool key(int scancode);
    bool click(Vec2 canvasPoint);
    std::vector<Renderer::OverlayControl> bar() const;

  private:
    enum class Control { Pause, Speed1, Speed2, Speed4, Leave };
    struct Placed {
        Control control;
        Rect rect;
    };
    static const std::vector<Placed>& layout();
    void use(Control control);

    std::unique_ptr<ReplayPlayer> m_player;
    int m_speed = 1;
    bool m_paused = false;
};

} // namespace toad
