/*
 * Rebuilds a recorded session in an engine whose data folder is a temporary directory. The
 * constructor gives that engine a clock that step() advances, start() puts back the stored
 * settings and loads the scene, and step() feeds in one recorded frame of input and time.
 * startedAtRun() chains these after comparing version and scene data. m_frame indexes the recorded
 * steps and m_nextEvent the events; both move only forward, and start() has to succeed before the
 * first step().
 */
#include "platform/app/ReplayPlayer.h"

#include "platform/app/ControlPress.h"
#include "platform/clock/Clock.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"

#include <cstdlib>
#include <numeric>

namespace toad {

namespace {

// Watching a run is not playing it: nothing goes to the analytics.
class SilentAnalytics : public AnalyticsClient {
  public:
    void checkDependencies(std::function<void(bool ok)> done) override { done(true); }
    void setCollectionEnabled(bool) override {}
    void logEvent(const std::string&, const std::vector<AnalyticsParam>&) override {}
    void waitIdle() override {}
};

// mkdtemp writes the folder's final name over the X's, so it needs a writable string. An empty
// path means failure, which start() reports.
std::filesystem::path makeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "toad-replay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// The type the value holds picks the setter, so an int is not stored as a float or a string. A
// record without a value is skipped and its key left as it was.
void restoreSettings(Settings& settings, const std::vector<RecordedSetting>& stored) {
    for (const RecordedSetting& s : stored) {
        const auto value = storedValue(s);
        if (!value) {
            continue;
        }
        if (const int* i = std::get_if<int>(&*value)) {
            settings.setInt(s.key, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            settings.setFloat(s.key, *f);
        } else {
            settings.setString(s.key, std::get<std::string>(*value));
        }
    }
}

} // namespace

std::optional<std::string> ReplayPlayer::whyNotPlayable(const Replay& replay, const std::string& gameVersion,
                                                        const std::string& contentFingerprint) {
    if (replay.gameVersion != gameVersion) {
        return "it was recorded by version " + replay.gameVersion + " of the game, and this is version " +
               gameVersion + ": it would not play the same";
    }
    if (replay.contentFingerprint != contentFingerprint) {
        return "it was recorded with other scene data (" + replay.contentFingerprint + ", these are " +
               contentFingerprint + "): it would not play the same";
    }
    return std::nullopt;
}

// m_replay is declared before m_seconds in the class, so it is filled by the time its steps are
// summed; the 0.0 makes the sum a double.
ReplayPlayer::ReplayPlayer(Replay replay, const GameFiles& files, std::filesystem::path scenesDir,
                           std::string gameVersion)
    : m_replay(std::move(replay)), m_folder(makeScratchFolder()),
      m_seconds(std::accumulate(m_replay.steps.begin(), m_replay.steps.end(), 0.0)) {
    EngineOptions options;
    options.dataDir = m_folder;
    options.gameDir = files.root();
    options.scenesDir = std::move(scenesDir);
    options.openAudioDevice = false;
    options.developer = m_replay.developer;
    options.gameVersion = std::move(gameVersion);
    options.analytics = std::make_unique<SilentAnalytics>();
    auto clock = std::make_unique<FixedClock>(DateTime::fromTicks(m_replay.clockTicks));
    m_clock = clock.get();
    options.clock = std::move(clock);
    m_engine = std::make_unique<Engine>(std::move(options));
    m_engine->recorder().setEnabled(false);
    m_engine->setSessionEndListener(
        [this](const Replay&, const Engine::SessionEnd& end) { m_result = end.result; });
}

ReplayPlayer::~ReplayPlayer() {
    // The engine goes first because its data folder is deleted next. A failed removal is ignored:
    // a destructor has no caller to tell.
    m_engine.reset();
    std::error_code ignored;
    if (!m_folder.empty()) {
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::unique_ptr<ReplayPlayer> ReplayPlayer::startedAtRun(Replay replay, const Engine& host,
                                                         std::string& error) {
    if (const auto why = whyNotPlayable(replay, host.gameVersion(), host.contentFingerprint())) {
        error = "it cannot be played: " + *why;
        return nullptr;
    }
    auto player =
        std::make_unique<ReplayPlayer>(std::move(replay), host.files(), host.scenesDir(), host.gameVersion());
    if (!player->start(error)) {
        return nullptr;
    }
    player->skipToRunStart();
    return player;
}

bool ReplayPlayer::start(std::string& error) {
    if (m_folder.empty()) {
        error = "cannot make a folder to play the replay in";
        return false;
    }
    // Settings and the starting state go in before the load, since loading the scene begins the
    // session that uses them.
    restoreSettings(m_engine->settings(), m_replay.settings);
    m_engine->playNextSessionFrom(m_replay.atLoad, m_replay.afterCreation);
    return m_engine->loadScene(m_replay.scene, &error);
}

bool ReplayPlayer::finished() const {
    return m_frame >= frames();
}

bool ReplayPlayer::step() {
    if (finished()) {
        return false;
    }
    Engine& engine = *m_engine;
    engine.input().beginFrame();
    // Events have to be in frame order. With <= instead of ==, an event whose frame has already
    // passed is still applied and cannot hold up those behind it.
    while (m_nextEvent < m_replay.events.size() && m_replay.events[m_nextEvent].frame <= m_frame) {
        applyInputEvent(engine, m_replay.events[m_nextEvent++], "replay, frame " + std::to_string(m_frame));
    }
    const float step = m_replay.steps[static_cast<std::size_t>(m_frame)];
    engine.frame(step);
    // The clock moves after the frame, so the frame runs at the time it began. The cast drops any
    // fraction of a tick.
    m_clock->advanceTicks(static_cast<std::int64_t>(static_cast<double>(step) * DateTime::kTicksPerSecond));
    m_secondsPlayed += step;
    ++m_frame;
    return true;
}

void ReplayPlayer::skipToRunStart() {
    // step() ends the loop if the recording is shorter than its start frame. Skipped frames count
    // in m_secondsPlayed, as they do in m_seconds.
    while (m_frame < m_replay.start && step()) {
    }
}

} // namespace toad
