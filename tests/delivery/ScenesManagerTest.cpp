// Scene switches and the arrival at the target city, on a folder of small stand-in scenes.

#include "delivery/ScenesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::RecordingAnalytics;
using testing::TempFolder;

// The same text serves as the starting scene and as every scene file, so the scenes can be told
// apart only by name, and a ScenesManager is there after each switch.
constexpr const char* kSwitchboard =
    R"({"objects": [{"id": "scenes", "components": [{"type": "ScenesManager"}]}]})";

// An engine whose scenes folder holds the switchboard and the scenes named.
class SceneFolder {
  public:
    // Writes the scene files first, then builds the engine on them and loads "Start" from text.
    // "Start" has no file of its own, so a test that still sees this name knows that no switch
    // took place.
    explicit SceneFolder(const std::vector<std::string>& scenes) {
        std::filesystem::create_directories(m_scenes.path());
        for (const std::string& name : scenes) {
            // The stream is a temporary that closes at the end of the statement, so each file is
            // complete before the engine is made.
            std::ofstream(m_scenes.path() / (name + ".json")) << kSwitchboard;
        }
        EngineOptions options;
        options.dataDir = m_data.path();
        options.scenesDir = m_scenes.path();
        options.seed = 1;
        auto analytics = std::make_unique<RecordingAnalytics>();
        // The plain pointer has to be taken before the move below, which leaves the local
        // unique_ptr empty.
        m_analytics = analytics.get();
        options.analytics = std::move(analytics);
        m_engine = std::make_unique<Engine>(std::move(options));
        // The sink holds this object's address, so the object must stay where it is while the sink
        // is set.
        m_engine->log().setSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
        std::string error;
        // An EXPECT and not an ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m_engine->loadSceneFromText("Start", kSwitchboard, &error)) << error;
    }
    // Members are destroyed in reverse order, so the lines go before the engine. Without this, a
    // message logged while the engine shuts down would be added to a dead vector.
    ~SceneFolder() { m_engine->log().setSink({}); }

    Engine& engine() { return *m_engine; }
    // Looks the component up afresh on each call, since a switch replaces the scene. Do not keep
    // the reference across a frame that may switch.
    ScenesManager& switchboard() {
        return *m_engine->scene().findById("scenes")->getComponent<ScenesManager>();
    }
    RecordingAnalytics& analytics() { return *m_analytics; }
    bool logged(const std::string& fragment) const {
        for (const std::string& line : m_lines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    // Both folders are declared before the engine and so outlive it.
    TempFolder m_scenes;
    TempFolder m_data;
    RecordingAnalytics* m_analytics = nullptr;
    std::unique_ptr<Engine> m_engine;
    std::vector<std::string> m_lines;
};

const std::vector<std::string> kAllScenes{"Main", "Map", "Cargo", "Tasks"};

TEST(ScenesManager, EachSwitchLoadsItsSceneAtTheEndOfTheFrame) {
    struct Case {
        const char* scene;
        std::function<void(SceneFolder&)> call;
    };
    // Each of the four scenes is reached in two ways: through the component, and through the
    // static form that needs only the engine.
    const Case cases[] = {
        {"Map", [](SceneFolder& f) { f.switchboard().toMap(); }},
        {"Cargo", [](SceneFolder& f) { f.switchboard().toCargo(); }},
        {"Tasks", [](SceneFolder& f) { f.switchboard().toTasks(); }},
        {"Main", [](SceneFolder& f) { f.switchboard().toMain(); }},
        {"Map", [](SceneFolder& f) { ScenesManager::toMapSt(f.engine()); }},
        {"Cargo", [](SceneFolder& f) { ScenesManager::toCargoSt(f.engine()); }},
        {"Tasks", [](SceneFolder& f) { ScenesManager::toTasksSt(f.engine()); }},
        {"Main", [](SceneFolder& f) { ScenesManager::toMainSt(f.engine()); }},
    };
    for (const Case& c : cases) {
        // A new folder for each case makes each of them begin at "Start".
        SceneFolder folder(kAllScenes);
        c.call(folder);
        EXPECT_EQ(folder.engine().scene().name(), "Start") << "nothing changes within the frame";
        folder.engine().frame(1.0f / 60);
        EXPECT_EQ(folder.engine().scene().name(), c.scene);
    }
}

// Only "Main" has a file, so the request for the map is accepted and fails when the frame carries
// it out.
TEST(ScenesManager, AMissingSceneIsLoggedAndTheCurrentSceneGoesOn) {
    SceneFolder folder({"Main"});
    folder.switchboard().toMap();
    folder.engine().frame(1.0f / 60);
    EXPECT_EQ(folder.engine().scene().name(), "Start");
    EXPECT_TRUE(folder.logged("Scene 'Map' does not exist"));
}

TEST(ScenesManager, ArrivalReportsTheJourneyThenMakesTheTargetCurrentAndOpensTheMap) {
    SceneFolder folder(kAllScenes);
    Settings& settings = folder.engine().settings();
    settings.setString("CurrentCity", "Da");
    settings.setString("TargetCity", "Lork");
    folder.switchboard().arriveToCity();

    // No frame has run yet: the report and the settings are done within the call, and only the
    // scene switch waits.
    const auto sent = folder.analytics().named("arrive_to_city");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].params.size(), 2u);
    EXPECT_EQ(sent[0].params[0].name, "current");
    // The setting already says "Lork" here, so the report must have been made from the value
    // before the change.
    EXPECT_EQ(sent[0].text("current"), "Da") << "the city the journey left";
    EXPECT_EQ(sent[0].params[1].name, "target");
    EXPECT_EQ(sent[0].text("target"), "Lork");
    EXPECT_EQ(settings.getString("CurrentCity"), "Lork");
    EXPECT_EQ(settings.getString("TargetCity"), "Lork") << "the map chooses the next target";
    EXPECT_EQ(settings.getInt("LegsRidden"), 1);
    folder.engine().frame(1.0f / 60);
    EXPECT_EQ(folder.engine().scene().name(), "Map");

    // The frame has opened "Map", so this call goes through that scene's own switchboard.
    settings.setString("TargetCity", "Qrerton");
    folder.switchboard().arriveToCity();
    EXPECT_EQ(settings.getInt("LegsRidden"), 2) << "every arrival counts one more journey ridden";
}

TEST(ScenesManager, ArrivalWithoutAMapStillMovesTheToadToTheTarget) {
    SceneFolder folder({"Main"});
    Settings& settings = folder.engine().settings();
    // CurrentCity is left unset on purpose, to see which city is reported for a player with
    // nothing stored.
    settings.setString("TargetCity", "Lork");
    ScenesManager::arriveToCitySt(folder.engine());
    folder.engine().frame(1.0f / 60);
    ASSERT_EQ(folder.analytics().named("arrive_to_city").size(), 1u);
    EXPECT_EQ(folder.analytics().named("arrive_to_city")[0].text("current"), "Da")
        << "nothing stored yet: the new player's city";
    // The failed switch does not undo the arrival: the new city stays stored although the scene is
    // still "Start".
    EXPECT_EQ(settings.getString("CurrentCity"), "Lork");
    EXPECT_EQ(folder.engine().scene().name(), "Start");
    EXPECT_TRUE(folder.logged("Scene 'Map' does not exist"));
}

TEST(ScenesManager, SwitchesAreBoundFromSceneData) {
    SceneFolder folder(kAllScenes);
    std::string error;
    // Loading from text takes effect at once, unlike a switch, so the gate can be found without a
    // frame in between. The button names the object, the component and the operation as plain
    // strings.
    ASSERT_TRUE(folder.engine().loadSceneFromText("Run", R"({"objects": [
        {"id": "scenes", "components": [{"type": "ScenesManager"}]},
        {"id": "gate", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": "@scenes", "component": "ScenesManager", "op": "arriveToCity"}]}}]}]})",
                                                  &error))
        << error;
    // Starts without a stored current city, so the "Qrerton" checked below can only come from the
    // tap.
    folder.engine().settings().setString("TargetCity", "Qrerton");
    folder.engine().scene().findById("gate")->getComponent<Button>()->tap();
    folder.engine().frame(1.0f / 60);
    EXPECT_EQ(folder.engine().settings().getString("CurrentCity"), "Qrerton");
    EXPECT_EQ(folder.engine().scene().name(), "Map");
}

} // namespace
} // namespace toad
