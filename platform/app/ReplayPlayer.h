#pragma once

#include "platform/replay/Replay.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace toad {

class Engine;
class FixedClock;
class GameFiles;

// Plays a recorded session again in an engine of its own: a data folder made for it and removed
// after, the stored values the session started from, its seed and its clock, and then its frames
// with their steps and input. Nothing reaches the player's data folder, the analytics or the
// sound: watching pays nothing and changes no stored value.
class ReplayPlayer {
  public:
    // Why `replay` cannot be played by this game, if it cannot: another version, or other scene
    // data (its fingerprint), would play something else than was ridden.
    static std::optional<std::string> whyNotPlayable(const Replay& replay, const std::string& gameVersion,
                                                     const std::string& contentFingerprint);

    ReplayPlayer(Replay replay, const GameFiles& files, std::filesystem::path scenesDir,
                 std::string gameVersion);
    // A player for `replay` in an engine made like `host` (its files, scenes and version), its scene
    // loaded and its run's first frame reached; null, with `error` saying why, when this game cannot
    // play the replay or its scene does not load.
    static std::unique_ptr<ReplayPlayer> startedAtRun(Replay replay, const Engine& host, std::string& error);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Loads the session's scene; false with `error` set when it cannot.
    bool start(std::string& error);
    // Plays the next recorded frame; false once every frame has played.
    bool step();
    // Plays the frames before the run itself (a menu) at once.
    void skipToRunStart();
    bool finished() const;
    long long frame() const { return m_frame; }
    long long frames() const { return static_cast<long long>(m_replay.steps.size()); }
    // Seconds of the recording played, and in all.
    double secondsPlayed() const { return m_secondsPlayed; }
    double seconds() const { return m_seconds; }

    Engine& engine() { return *m_engine; }
    const Replay& replay() const { return m_replay; }
    // What the game reported when the played run ended, as it did when it was recorded.
    const std::optional<ReplayResult>& result() const { return m_result; }

  private:
    Replay m_replay;
    std::filesystem::path m_folder;
    std::unique_ptr<Engine> m_engine;
    FixedClock* m_clock = nullptr; // owned by the engine
    std::size_t m_nextEvent = 0;
    long long m_frame = 0;
    double m_secondsPlayed = 0;
    double m_seconds = 0; // of the whole recording
    std::optional<ReplayResult> m_result;
};

} // namespace toad
