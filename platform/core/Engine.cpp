#include "platform/core/Engine.h"

#include "platform/analytics/FileAnalyticsClient.h"
#include "platform/audio/Audio.h"
#include "platform/clock/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/replay/Fingerprint.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ControlNames.h"

#include <algorithm>
#include <random>

namespace toad {

namespace {

std::filesystem::path chooseDataDir(const std::filesystem::path& given) {
    std::filesystem::path root = given.empty() ? DataFolder::defaultRoot() : given;
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    return root;
}

std::uint32_t chooseSeed(std::uint32_t given) {
    // Zero means no seed was given and a random one is drawn; any other value makes the seed
    // repeatable.
    return given != 0 ? given : std::random_device{}();
}

} // namespace

Engine::Engine(EngineOptions options)
    : m_dataFolderLock(std::move(options.dataFolderLock)), m_dataFolder(chooseDataDir(options.dataDir)),
      m_files(options.gameDir.empty() ? GameFiles::besideExecutable() : GameFiles(options.gameDir)),
      m_scenesDir(options.scenesDir.empty() ? m_files.scenes() : options.scenesDir),
      m_random(chooseSeed(options.seed)), m_developer(options.developer), m_webLinks(m_log, options.webLinks),
      m_gameVersion(std::move(options.gameVersion)) {
    m_input.setObserver([this](const InputChange& change) {
        if (!m_insideFrame) {
            m_recorder.input(change);
        }
    });
    m_dataFolder.removeStrayTemporaries(m_log);
    m_settings = std::make_unique<Settings>(m_dataFolder.pathOf("settings.db"), m_log);
    // A save the last session was stopped in lands first, whole; meanwhile it is what reads see.
    std::optional<Commit> interrupted = m_dataFolder.takeInterruptedCommit(m_log);
    if (interrupted) {
        m_settings->adopt(interrupted->rows);
    }
    m_dataFolder.startBackgroundWrites(&m_settings->store(), std::move(interrupted));
    m_settings->commitThrough(m_dataFolder);
    m_audio = std::make_unique<Audio>(m_log, m_files.sounds(), options.openAudioDevice);
    m_clock = options.clock ? std::move(options.clock) : std::make_unique<SystemClock>();
    m_analytics = options.analytics
                      ? std::move(options.analytics)
                      : std::make_unique<FileAnalyticsClient>(m_dataFolder.pathOf("analytics.jsonl"));
}

Engine::~Engine() {
    m_scene.reset();
    // The write-ahead log is folded in on the writer's thread, so that closing the database at
    // exit has nothing left to wait for the disk with.
    m_settings->checkpoint();
    flush();
    // The writer goes before the settings database it writes to.
    m_dataFolder.stopBackgroundWrites();
    m_settings->stopCommitting();
    m_analytics->waitIdle();
}

void Engine::setClock(std::unique_ptr<Clock> clock) {
    m_clock = std::move(clock);
}

void Engine::flush() {
    m_settings->flush();
    m_dataFolder.finishWrites(m_log);
}

SaveTrouble Engine::saveTrouble() const {
    const SaveTrouble settings = m_settings->saveTrouble();
    return settings != SaveTrouble::None ? settings : m_dataFolder.saveTrouble();
}

std::filesystem::path Engine::scenePath(std::string_view name) const {
    return m_scenesDir / (std::string(name) + ".json");
}

bool Engine::sceneExists(std::string_view name) const {
    // scenePath does no checking of its own, so names with separators or two dots, such as
    // ../other, are refused here to keep the lookup inside the scenes folder.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    std::error_code ignored;
    return std::filesystem::is_regular_file(scenePath(name), ignored);
}

bool Engine::loadScene(std::string_view name, std::string* error) {
    if (!sceneExists(name)) {
        if (error) {
            *error = "there is no scene named '" + std::string(name) + "' (looked for " +
                     scenePath(name).string() + ")";
        }
        return false;
    }
    std::string readError;
    const auto text = readWholeFile(scenePath(name), readError);
    if (!text) {
        if (error) {
            *error = readError;
        }
        return false;
    }
    return replaceScene(name, *text, scenePath(name).string(), scenePath(name), error);
}

bool Engine::loadSceneFromText(std::string_view name, std::string_view json, std::string* error) {
    return replaceScene(name, json, std::string(name) + ".json", {}, error);
}

bool Engine::replaceScene(std::string_view name, std::string_view json, const std::string& fileLabel,
                          const std::filesystem::path& file, std::string* error) {
    auto next = std::make_unique<Scene>(*this, std::string(name));
    std::vector<std::string> errors;
    if (!SceneLoader::load(*next, json, fileLabel, errors, m_scenesDir, file)) {
        std::string message;
        for (const auto& e : errors) {
            message += (message.empty() ? "" : "\n") + e;
        }
        if (error) {
            *error = message;
        }
        return false;
    }
    flush();
    if (m_scene) {
        m_scene->passSurvivorsTo(*next, m_time.sinceLoad);
        m_scene.reset();
    }
    m_scene = std::move(next);
    m_lastSessionEnded.reset();
    m_time.sinceLoad = 0;
    m_time.frameSinceLoad = 0;
    m_physicsDebt = 0;
    // A key held from the last screen (the Space that pressed its restart control) does not act
    // on the new one until it is pressed again; and a recording, which starts with nothing held,
    // plays the new scene from the same input as it was played.
    m_input.releaseAll();
    beginRecording(name);
    m_insideFrame = true; // what the creation steps do is the scene's own doing, not input
    for (const std::string& shared : ControlNames::shared(*m_scene)) {
        m_log.warning("Scene '" + m_scene->name() + "': " + shared);
    }
    m_scene->createAll();
    m_insideFrame = false;
    // A kept object (the music player) comes into a scene without the creation step that a fresh
    // scene gives its own copy, which may draw a number: a replay, which has no kept objects,
    // puts the generator where the recorded scene's creation left it.
    if (m_nextSession) {
        m_random.restore(std::exchange(m_nextSession, std::nullopt)->second);
    }
    m_recorder.created(m_random.state());
    // What the new scene's set-up saved (the world's first creation among it) goes on in the
    // background as one commit; the write-ahead log is cut after it, on the writer's thread.
    m_settings->flush();
    m_settings->checkpoint();
    return true;
}

// What a replay needs to start the scene the same way goes into the recording: the random
// generator's state and the stored values as they are now.
void Engine::beginRecording(std::string_view name) {
    if (m_nextSession) {
        m_random.restore(m_nextSession->first);
    }
    std::vector<RecordedSetting> stored;
    for (const Settings::Stored& s : m_settings->all()) {
        stored.push_back(recordedSetting(s.key, s.value));
    }
    m_recorder.begin(std::string(name), m_random.state(), m_clock->now().toTicks(), std::move(stored));
}

void Engine::endSession(const SessionEnd& end) {
    Replay session = m_recorder.take(end.label, end.ride, end.result);
    if (m_insideFrame && m_recorder.enabled()) {
        session.steps.push_back(m_frameStep); // the run ended in this frame: it is part of it
    }
    session.developer = m_developer;
    session.gameVersion = gameVersion();
    session.contentFingerprint = contentFingerprint();
    if (m_sessionEnd) {
        m_sessionEnd(session, end);
    }
    if (m_recorder.enabled()) {
        m_lastSessionEnded = std::move(session);
    }
}

std::string Engine::contentFingerprint() const {
    return fingerprintOfFolder(m_scenesDir);
}

// Only notes the name, because replacing the scene here would destroy it beneath the component
// that is calling. A later valid request in the same frame replaces an earlier one.
void Engine::requestSceneLoad(std::string_view name) {
    if (!sceneExists(name)) {
        m_log.error("Scene '" + std::string(name) + "' does not exist; the current scene goes on");
        return;
    }
    m_requestedScene = std::string(name);
}

void Engine::runPhysicsSteps() {
    constexpr double kStep = Time::kPhysicsStep;
    m_physicsDebt += m_time.deltaTime;
    const float frameDelta = m_time.deltaTime;
    // Runs as many fixed steps as the saved time covers and carries the rest over. If the step
    // were 0.02, a frame of 0.05 would run two and leave 0.01. The small tolerance stops rounding
    // from delaying a step that is due.
    while (m_physicsDebt >= kStep - 1e-7) {
        m_physicsDebt -= kStep;
        // Physics code reads deltaTime like any other step, so it shows the fixed step during the
        // loop and the frame's own value again afterwards.
        m_time.deltaTime = Time::kPhysicsStep;
        m_scene->runStep(kStepPhysics);
        m_scene->physics().step(Time::kPhysicsStep);
    }
    m_time.deltaTime = frameDelta;
}

void Engine::frame(float realSeconds) {
    if (!m_scene) {
        return;
    }
    m_time.unscaledDeltaTime = std::clamp(realSeconds, 0.0f, Time::kMaxFrame);
    m_time.deltaTime = m_time.unscaledDeltaTime * m_time.timeScale;
    m_time.realSinceStart += m_time.unscaledDeltaTime;
    m_time.sinceLoad += m_time.deltaTime;

    m_insideFrame = true;
    m_frameStep = realSeconds;
    m_audio->update();
    m_scene->runPendingStarts();
    runPhysicsSteps();
    m_scene->runStep(kStepFrame);
    m_scene->runTimers(m_time.sinceLoad);
    m_scene->runStep(kStepLate);
    m_scene->processRemovals();
    ++m_time.frame;
    ++m_time.frameSinceLoad;
    m_recorder.frameStepped(realSeconds);
    m_insideFrame = false;
    if (m_requestedScene) {
        const std::string name = *std::exchange(m_requestedScene, std::nullopt);
        std::string error;
        if (!loadScene(name, &error)) {
            m_log.error("Scene '" + name + "' could not be loaded; the current scene goes on: " + error);
        }
    }
    // The frame's list files and settings go out in the background as one commit: a player's
    // action runs within one frame, so it lands whole. Only a scene load or an exit waits for them.
    m_settings->flush();
    m_dataFolder.reportWrites(m_log);
}

} // namespace toad
