#pragma once

#include "platform/analytics/AnalyticsClient.h"
#include "platform/clock/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "platform/files/GameFiles.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/web/WebLinks.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toad {

class Audio;
class Scene;
class Settings;

struct EngineOptions {
    std::filesystem::path dataDir; // empty: the platform's per-user folder
    // The game's hold on dataDir, kept for as long as the engine lives (tests and tools take none).
    std::optional<DataFolderLock> dataFolderLock;
    std::filesystem::path gameDir;              // empty: the game's files beside the executable
    std::filesystem::path scenesDir;            // empty: the scenes of the game's files
    std::uint32_t seed = 0;                     // 0: a seed from the device
    std::unique_ptr<Clock> clock;               // null: the system clock
    std::unique_ptr<AnalyticsClient> analytics; // null: the built-in file client
    bool openAudioDevice = true;                // false: audio().openInBackground() or no sound
    bool developer = false;                     // --dev: the developer's controls, a toad that takes no hits
    std::string gameVersion = "dev";            // what recordings are marked with (the executable's version)
    // Only a game in a window opens web addresses; headless runs, tests and tools log them.
    WebLinks::Mode webLinks = WebLinks::Mode::LogOnly;
};

// The engine: the current scene, the frame loop and every service components use.
//
// Frame order: input (fed before frame()); a sound device that finished opening taken into use;
// frame time = real time clamped to 0.1 s, times the
// time scale; start steps of components not yet started; physics steps at 0.02 s of game time
// (each: every physics step, the world step, trigger notifications); frame steps; due delayed
// calls and routines; late steps; removals and a requested scene load; stored settings flushed.
// Drawing is the caller's, after frame().
class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes. loadScene replaces the current scene now and reports a broken or missing file
    // through `error`; requestSceneLoad loads at the end of the frame, and a missing scene is
    // written to the log while the current scene goes on.
    bool loadScene(std::string_view name, std::string* error = nullptr);
    bool loadSceneFromText(std::string_view name, std::string_view json, std::string* error = nullptr);
    void requestSceneLoad(std::string_view name);
    bool sceneExists(std::string_view name) const;
    std::filesystem::path scenePath(std::string_view name) const;
    const std::filesystem::path& scenesDir() const { return m_scenesDir; }
    Scene& scene() const { return *m_scene; }
    bool hasScene() const { return m_scene != nullptr; }

    // The player asked to leave the game: the loop that runs the frames ends after this frame.
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Runs one frame of `realSeconds` of real time.
    void frame(float realSeconds);
    const Time& time() const { return m_time; }
    void setTimeScale(float scale) { m_time.timeScale = scale < 0 ? 0 : scale; }

    // Services.
    Log& log() { return m_log; }
    Random& random() { return m_random; }
    Input& input() { return m_input; }
    Settings& settings() { return *m_settings; }
    Audio& audio() { return *m_audio; }
    Clock& clock() { return *m_clock; }
    void setClock(std::unique_ptr<Clock> clock);
    AnalyticsClient& analytics() { return *m_analytics; }
    const DataFolder& dataFolder() const { return m_dataFolder; }
    // The game's scenes and assets (the drawing takes its pictures and fonts from here).
    const GameFiles& files() const { return m_files; }
    // The game runs for its developer (`--dev`): tools players never see, and a run that cannot end.
    bool developerMode() const { return m_developer; }
    const WebLinks& webLinks() const { return m_webLinks; }

    // The session of the current scene as it is being recorded (every scene load starts one; the
    // game keeps those it wants), and whether input now comes from outside a frame.
    ReplayRecorder& recorder() { return m_recorder; }
    bool insideFrame() const { return m_insideFrame; }
    // The next scene load plays with the random generator where a recorded one stood, before and
    // after the scene's creation steps (a replay; a race on the same dunes).
    void playNextSessionFrom(Random::State atLoad, Random::State afterCreation) {
        m_nextSession = {atLoad, afterCreation};
    }
    // The game's account of a run that ended (a death, an arrival): the session so far goes to the
    // listener, which keeps it (the game's last and best runs) or checks it (a replay played back).
    // `route` names what the run's best is kept for.
    struct SessionEnd {
        std::string label, ride, route;
        ReplayResult result;
    };
    using SessionEndListener = std::function<void(const Replay& session, const SessionEnd& end)>;
    void setSessionEndListener(SessionEndListener listener) { m_sessionEnd = std::move(listener); }
    void endSession(const SessionEnd& end);
    // The session this scene last ended, as endSession kept it.
    const std::optional<Replay>& lastSessionEnded() const { return m_lastSessionEnded; }
    // The game asks to watch a recording; the loop that runs the engine plays it between two
    // frames and comes back.
    void requestWatch(Replay replay) { m_watchRequest = std::move(replay); }
    std::optional<Replay> takeWatchRequest() { return std::exchange(m_watchRequest, std::nullopt); }
    // What made this game's recordings: its version and a fingerprint of its scene files, which a
    // recording must match to play back the same.
    const std::string& gameVersion() const { return m_gameVersion; }
    std::string contentFingerprint() const;

    // Writes everything that must survive (window hidden, scene load, exit): the stored settings, and
    // waits for the list files still being written in the background.
    void flush();
    // Why progress cannot be saved at the moment (the settings' trouble first, then the list files'),
    // for the notice the player sees.
    SaveTrouble saveTrouble() const;

  private:
    bool replaceScene(std::string_view name, std::string_view json, const std::string& fileLabel,
                      const std::filesystem::path& file, std::string* error);
    void runPhysicsSteps();
    void beginRecording(std::string_view name);

    std::optional<DataFolderLock> m_dataFolderLock; // first in, last out: held until all is written
    Log m_log;
    DataFolder m_dataFolder;
    GameFiles m_files;
    std::filesystem::path m_scenesDir;
    Random m_random;
    Input m_input;
    Time m_time;
    double m_physicsDebt = 0;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Audio> m_audio;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<AnalyticsClient> m_analytics;
    std::unique_ptr<Scene> m_scene;
    std::optional<std::string> m_requestedScene;
    bool m_developer = false;
    bool m_quitRequested = false;
    WebLinks m_webLinks;
    ReplayRecorder m_recorder;
    bool m_insideFrame = false;
    float m_frameStep = 0; // what frame() was given, while it runs
    std::optional<std::pair<Random::State, Random::State>> m_nextSession;
    SessionEndListener m_sessionEnd;
    std::optional<Replay> m_lastSessionEnded;
    std::optional<Replay> m_watchRequest;
    std::string m_gameVersion;
};

} // namespace toad
