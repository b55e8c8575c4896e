/*
 * Gives tests an engine they drive frame by frame and whose outside effects they can inspect. The
 * constructor hands a fixed clock and a recording analytics client over to the engine but keeps
 * plain pointers to both, so tests can set the time and read the events. Log lines arrive through
 * a sink that appends to a vector. A test loads a scene, sends keys, steps frames and then looks
 * up objects, log lines or events.
 */
#include "tests/support/TestEngine.h"

#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace toad::testing {

// Gives an empty string when the parameter is missing or holds another type, so a test cannot tell
// those cases from a value that is really empty.
std::string RecordingAnalytics::Sent::text(std::string_view param) const {
    for (const auto& p : params) {
        if (p.name == param) {
            if (const auto* s = std::get_if<std::string>(&p.value)) {
                return *s;
            }
        }
    }
    return {};
}

std::int64_t RecordingAnalytics::Sent::number(std::string_view param) const {
    for (const auto& p : params) {
        if (p.name == param) {
            if (const auto* n = std::get_if<std::int64_t>(&p.value)) {
                return *n;
            }
        }
    }
    // Stands for a missing parameter or one that is not an integer, so it is ambiguous for values
    // that may be -1.
    return -1;
}

void RecordingAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    events.push_back({name, params});
}

std::vector<RecordingAnalytics::Sent> RecordingAnalytics::named(std::string_view name) const {
    std::vector<Sent> found;
    for (const auto& e : events) {
        if (e.name == name) {
            found.push_back(e);
        }
    }
    return found;
}

TempFolder::TempFolder(const std::filesystem::path& parent) {
    std::string pattern =
        ((parent.empty() ? std::filesystem::temp_directory_path() : parent) / "toad-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's in place, which is why
    // the pattern is a mutable string and is read back afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw for file system errors, which a destructor
    // must not let out.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TestEngine::TestEngine(std::uint32_t seed, std::filesystem::path dataDir, SoundDevice sound) {
    // Only a folder made here is removed with the fixture; one passed in by the caller stays, so
    // its files can be used again.
    if (dataDir.empty()) {
        m_temp = std::make_unique<TempFolder>();
        dataDir = m_temp->path();
    }
    m_dataDir = dataDir;
    EngineOptions options;
    options.dataDir = m_dataDir;
    options.seed = seed;
    options.openAudioDevice = sound == SoundDevice::Open;
    auto clock = std::make_unique<FixedClock>(DateTime{2026, 12, 23, 12, 0, 0});
    // The pointer is taken before the move, which leaves the unique_ptr null; the engine owns the
    // clock from then on, and likewise the analytics.
    m_clock = clock.get();
    options.clock = std::move(clock);
    auto analytics = std::make_unique<RecordingAnalytics>();
    m_analytics = analytics.get();
    options.analytics = std::move(analytics);
    m_engine = std::make_unique<Engine>(std::move(options));
    // Set once the engine exists, so lines logged during its construction are not in m_lines.
    m_engine->log().setSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
}

TestEngine::~TestEngine() {
    // The sink captures `this`, so it is removed before the engine shuts down; the engine then
    // goes while the data folder still exists.
    m_engine->log().setSink({});
    m_engine.reset();
}

std::string TestEngine::load(std::string_view json, std::string_view name) {
    std::string error;
    if (!m_engine->loadSceneFromText(name, json, &error)) {
        // ADD_FAILURE marks the test as failed but lets it run on, so the caller still receives
        // the error; it is empty after a successful load.
        ADD_FAILURE() << "scene did not load: " << error;
    }
    return error;
}

std::string TestEngine::loadScene(std::string_view name) {
    std::string error;
    if (!m_engine->loadScene(name, &error)) {
        ADD_FAILURE() << "scene did not load: " << error;
    }
    return error;
}

void TestEngine::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The frame runs before beginFrame(), so keys sent before step() reach the first frame.
        m_engine->frame(dt);
        m_engine->input().beginFrame();
    }
}

void TestEngine::stepSeconds(float seconds, float dt) {
    // Rounds to the nearest frame, so that float error cannot drop one: 1 s at 1/60 gives 60
    // frames, and 0.02 s gives 1.2, thus 1.
    step(static_cast<int>(seconds / dt + 0.5f), dt);
}

void TestEngine::keyDown(std::string_view key) {
    m_engine->input().keyDown(Input::keyFromName(key));
}

void TestEngine::keyUp(std::string_view key) {
    m_engine->input().keyUp(Input::keyFromName(key));
}

// An id wins over a name. Finding neither throws, so the returned reference always points to an
// object.
Object& TestEngine::object(std::string_view id) {
    Object* o = scene().findById(id);
    if (o == nullptr) {
        o = scene().findByName(id);
    }
    if (o == nullptr) {
        throw std::runtime_error("no object '" + std::string(id) + "'");
    }
    return *o;
}

// Matches any part of a line, among those kept since the last clearLog().
bool TestEngine::logged(std::string_view fragment) const {
    for (const auto& line : m_lines) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace toad::testing
