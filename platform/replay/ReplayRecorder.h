#pragma once

#include "platform/replay/Replay.h"

#include <string>
#include <vector>

namespace toad {

// Records the session of the current scene as it is played: what it started from (set by the
// engine at each scene load) and, frame by frame, the time step and the input that came from
// outside (keys, presses and releases of controls). Input a
// frame makes itself (a component pressing a button) is not input: the engine passes only what
// arrives between frames. Recording costs a few bytes a frame and never touches the disk; the game
// keeps a session it wants with take().
class ReplayRecorder {
  public:
    // A session begins; the last one is dropped.
    void begin(std::string scene, Random::State atLoad, std::int64_t clockTicks,
               std::vector<RecordedSetting> settings);
    // The scene's creation steps are done; the random generator stands at `state`.
    void created(Random::State state) { m_replay.afterCreation = state; }
    // Off while the engine plays a recording back, so that watching records nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    void input(const InputChange& change);
    void control(InputEvent::Kind kind, const std::string& name, float at = 0.5f);
    void frameStepped(float step);
    // The run itself begins now (the session's first frames may be spent in a menu).
    void markRunStart(Random::State random) {
        m_replay.start = frames();
        m_replay.atStart = random;
    }

    long long frames() const { return static_cast<long long>(m_replay.steps.size()); }
    // The session so far, as a replay with the game's account of it.
    Replay take(std::string label, std::string ride, ReplayResult result) const;
    const Replay& current() const { return m_replay; }

  private:
    void add(InputEvent event);

    Replay m_replay;
    bool m_enabled = true;
};

} // namespace toad
