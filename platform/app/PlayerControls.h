#pragma once

#include "platform/ui/FocusRing.h"

#include <optional>

namespace toad {

class Engine;
class FocusPause;
class Scene;

// The game played without a pointer, from the keyboard or a controller, the same on every screen.
//
//   arrows, Tab, Shift+Tab, d-pad, left stick   move the focus ring
//   Enter, Space, controller south              press the focused control; while the ring rests
//                                               (nothing focused, as in the bare ride) Space and
//                                               the south button are the action button alone
//   Escape, controller east                     goes back: presses the back control on top (one
//                                               nothing covers); in the bare ride, pauses it;
//                                               with no way back, asks the scene's quit question
//   controller start                            pauses (any key, button or click resumes)
//
// The first key or button pressed shows the ring and does nothing more to it (it still goes to
// the ride and a dialogue); a pointer going down hides the ring until the keys come back. A
// controller that goes away pauses the game, as a window that loses focus does.
class PlayerControls {
  public:
    // Before the frame, with this frame's input in: acts on it.
    void beforeFrame(Engine& engine, FocusPause& pause);
    void pointerUsed() { m_ring.hide(); }
    void padLost(FocusPause& pause);

    // Where the ring shows now, for the drawing.
    std::optional<Rect> ringRect(const Scene& scene) const { return m_ring.ringRect(scene); }
    const FocusRing& ring() const { return m_ring; }

  private:
    void navigate(Engine& engine);
    void confirm(Engine& engine);
    void goBack(Engine& engine, FocusPause& pause, bool riding);

    FocusRing m_ring;
};

} // namespace toad
