#pragma once

namespace toad {

// The game stops while its window is away (hidden, minimised or out of focus) and, once the
// window is back, waits under a notice (the game's PlayerTexts) for a key, click or tap before it goes on: a
// player who comes back is not thrown into a ride that is already under way.
class FocusPause {
  public:
    void windowAway();
    // Before the game's first frame nothing is under way: a window that comes back then (as it
    // does while it is being set up) goes straight on.
    void windowBack();
    void frameStepped() { m_stepped = true; }
    // The player paused the game (Escape in the ride, a controller's start button, a controller
    // gone): it waits under the notice for a key, button, click or tap.
    void playerPause();
    // A key, click or tap came down. True when it was spent on the pause (resuming, or landing
    // while the window is away): the game does not see it.
    bool pressed();

    // Whether the game steps and sounds.
    bool running() const { return m_state == State::Running; }
    // Whether the pause's notice shows over the game.
    bool paused() const { return m_state != State::Running; }

  private:
    enum class State { Running, Away, Waiting };
    State m_state = State::Running;
    bool m_stepped = false;
};

} // namespace toad
