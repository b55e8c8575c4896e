// The run scene as a player who only taps the play control sees it: the dunes go on for ever
// without piling up, the toad passes from biome to biome, picks up coins, and a short journey
// ends in the target city.

#include "encounters/NPCManager.h"
#include "platform/app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "run/TileGenerator.h"
#include "run/TileInfo.h"
#include "run/ZhabaController.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TempFolder;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kPlayOnly = "# the player taps the play control and nothing else\n10 tap PlayButton\n";

// Plays the input file into the engine frame by frame, as the game does headless.
class ScriptedRun {
  public:
    explicit ScriptedRun(Engine& engine) : m_engine(engine) {
        std::string error;
        auto script = InputScript::parse(kPlayOnly, "play.txt", error);
        EXPECT_TRUE(script) << error;
        m_script = script ? *script : InputScript{};
    }

    void frame() {
        m_engine.input().beginFrame();
        for (const InputEvent& e : m_script.eventsAt(m_frame)) {
            Object* control = m_engine.scene().findByName(e.target);
            Button* button = control ? control->getComponent<Button>() : nullptr;
            ASSERT_NE(button, nullptr) << e.target;
            e.kind == InputEvent::Kind::Press ? button->press() : button->release();
        }
        m_engine.frame(kFrame);
        ++m_frame;
    }
    long long frames() const { return m_frame; }

  private:
    Engine& m_engine;
    InputScript m_script;
    long long m_frame = 0;
};

// The laid tiles, and the place of the toad: the biome of the tile whose midpoint is nearest.
struct Dunes {
    int live = 0;
    std::string place;
    float farthestBehind = 0;
};

Dunes dunesAround(const Scene& scene, const Object& toad) {
    Dunes dunes;
    float nearest = INFINITY;
    for (TileInfo* tile : scene.componentsOf<TileInfo>()) {
        if (tile->isExample) {
            continue;
        }
        ++dunes.live;
        const float x = tile->object().position().x;
        if (std::abs(toad.position().x - x) < nearest) {
            nearest = std::abs(toad.position().x - x);
            dunes.place = tile->biome_name;
        }
        dunes.farthestBehind = std::max(dunes.farthestBehind, toad.position().x - tile->endPoint().x);
    }
    return dunes;
}

// A run in the real scene that the toad survives whatever it meets.
void startSurvivingRun(Engine& engine, ScriptedRun& run) {
    while (run.frames() < 12) {
        run.frame();
    }
    auto* toad = engine.scene().findById("toad")->getComponent<ZhabaController>();
    ASSERT_TRUE(toad->isPlaying) << "the play control started the run";
    toad->isGod = true;
}

TEST(EndlessRun, TwoMinutesOfRidingKeepTheDunesBoundedAndPassFromBiomeToBiome) {
    testing::TestEngine t(7);
    // A seasoned player (every biome can come) on a journey longer than the ride.
    t.settings().setInt("QrertonDF", 1);
    t.settings().setInt("tutorial_wind", 1); // has seen the wind hint, which would pause the ride
    t.settings().setInt("DistanceToTargetCity", 1000000);
    t.loadScene("Main");
    t.component<NPCManager>("toad").NPCs.clear(); // nobody on the dunes stops the ride to talk
    ScriptedRun run(t.engine());
    startSurvivingRun(t.engine(), run);
    const TileGenerator* gen = t.scene().findComponent<TileGenerator>();
    ASSERT_NE(gen, nullptr) << "the Main scene does not include parts/MainTiles.json";
    const Object& toad = t.object("toad");

    std::vector<std::string> places;
    int mostLive = 0;
    for (int second = 0; second < 120; ++second) {
        for (int i = 0; i < 60; ++i) {
            run.frame();
        }
        const Dunes dunes = dunesAround(t.scene(), toad);
        mostLive = std::max(mostLive, dunes.live);
        if (places.empty() || places.back() != dunes.place) {
            places.push_back(dunes.place);
        }
        // A tile goes once its midpoint is genDistance and its length behind: its end half a length less.
        EXPECT_LT(dunes.farthestBehind, gen->genDistance + 400) << "tiles behind the toad are removed";
    }
    EXPECT_GT(toad.position().x, 6000) << "two minutes of riding";
    EXPECT_LE(mostLive, 10);
    EXPECT_EQ(places.front(), "Desert");
    EXPECT_GE(std::set<std::string>(places.begin(), places.end()).size(), 3u)
        << "the toad's place hardly changed";
    EXPECT_GT(t.settings().getInt("Coins_0"), 0) << "coins picked up on the way";
}

TEST(EndlessRun, AJourneyOfNinetyArrivesInLork) {
    TempFolder data;
    EngineOptions options;
    options.dataDir = data.path();
    options.seed = 11;
    Engine engine(std::move(options)); // the game's own analytics client, writing analytics.jsonl
    engine.settings().setInt("DistanceToTargetCity", 90);
    std::string error;
    ASSERT_TRUE(engine.loadScene("Main", &error)) << error;
    // Nobody on the dunes stops the ride to talk.
    engine.scene().findById("toad")->getComponent<NPCManager>()->NPCs.clear();
    ScriptedRun run(engine);
    startSurvivingRun(engine, run);
    while (engine.settings().getString("CurrentCity") != "Lork" && run.frames() < 60 * 60) {
        run.frame();
    }
    EXPECT_EQ(engine.settings().getString("CurrentCity"), "Lork");
    engine.analytics().waitIdle();

    bool arrived = false;
    std::ifstream lines(data.path() / "analytics.jsonl");
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["event"] == "arrive_to_city") {
            EXPECT_EQ(event["params"]["current"], "Da");
            EXPECT_EQ(event["params"]["target"], "Lork");
            arrived = true;
            break;
        }
    }
    EXPECT_TRUE(arrived) << "analytics.jsonl holds no arrive_to_city";
}

} // namespace
} // namespace toad
