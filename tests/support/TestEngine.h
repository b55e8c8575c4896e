#pragma once

#include "platform/analytics/AnalyticsClient.h"
#include "platform/clock/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace toad::testing {

// Analytics events as the game sent them, kept in memory.
class RecordingAnalytics : public AnalyticsClient {
  public:
    struct Sent {
        std::string name;
        std::vector<AnalyticsParam> params;
        std::string text(std::string_view param) const;
        std::int64_t number(std::string_view param) const;
    };
    void checkDependencies(std::function<void(bool)> done) override { done(true); }
    void setCollectionEnabled(bool enabled) override { collecting = enabled; }
    void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void waitIdle() override {}
    std::vector<Sent> named(std::string_view name) const;

    bool collecting = false;
    std::vector<Sent> events;
};

// A temporary folder removed with the fixture, in the system's temporary folder or in `parent`.
class TempFolder {
  public:
    explicit TempFolder(const std::filesystem::path& parent = {});
    ~TempFolder();
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Whether a test engine opens a (dummy) sound device. Opening one costs tens of milliseconds and
// starts SDL's audio thread, so only the tests that listen to what the mixer plays ask for one;
// without it every clip still has its length and every sound its state, as in a headless run.
enum class SoundDevice { None, Open };

// The engine as tests use it: headless, a fixed frame time, a temporary data folder, a fixed seed,
// a clock the test sets, captured log lines and recorded analytics events.
class TestEngine {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestEngine(std::uint32_t seed = 12345, std::filesystem::path dataDir = {},
                        SoundDevice sound = SoundDevice::None);
    explicit TestEngine(SoundDevice sound) : TestEngine(12345, {}, sound) {}
    ~TestEngine();

    Engine& engine() { return *m_engine; }
    Scene& scene() { return m_engine->scene(); }
    Settings& settings() { return m_engine->settings(); }
    FixedClock& clock() { return *m_clock; }
    RecordingAnalytics& analytics() { return *m_analytics; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    // Builds a scene from a JSON snippet; a load error fails the test and is returned.
    std::string load(std::string_view json, std::string_view name = "Test");
    // Loads a scene of the game from scenes/.
    std::string loadScene(std::string_view name);

    void step(int frames = 1, float dt = kFrame);
    void stepSeconds(float seconds, float dt = kFrame);
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);

    Object& object(std::string_view id);
    template <class T> T& component(std::string_view id) {
        T* c = object(id).getComponent<T>();
        if (c == nullptr) {
            throw std::runtime_error("object '" + std::string(id) + "' has no such component");
        }
        return *c;
    }

    const std::vector<std::string>& logLines() const { return m_lines; }
    bool logged(std::string_view fragment) const;
    void clearLog() { m_lines.clear(); }

  private:
    std::unique_ptr<TempFolder> m_temp;
    std::filesystem::path m_dataDir;
    FixedClock* m_clock = nullptr;
    RecordingAnalytics* m_analytics = nullptr;
    std::unique_ptr<Engine> m_engine;
    std::vector<std::string> m_lines;
};

} // namespace toad::testing
