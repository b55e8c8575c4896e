// Hazards that stand only from a share of the journey on.

#include "run/JourneyStage.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

TEST(JourneyStage, AHazardStandsOnlyFromItsShareOfTheJourneyOn) {
    const struct {
        float x;
        bool stands;
    } cases[] = {{30, false}, {49, false}, {50, true}, {80, true}, {250, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TestEngine t;
        t.settings().setInt("DistanceToTargetCity", 100);
        t.load(R"({"objects": [
          {"id": "toad", "tag": "Player", "components": [{"type": "Score", "fields": {"target": "@toad"}}]},
          {"id": "cactus", "position": [)" +
               std::to_string(c.x) +
               R"(, 0], "components": [{"type": "JourneyStage", "fields": {"fromShare": 0.5}}]}]})");
        t.step();
        EXPECT_EQ(t.object("cactus").activeSelf(), c.stands);
    }
}

TEST(JourneyStage, AShareOutsideTheJourneyIsAFaultOfTheSceneData) {
    TestEngine t;
    t.load(
        R"({"objects": [{"id": "cactus", "components": [{"type": "JourneyStage", "fields": {"fromShare": 1.5}}]}]})");
    std::vector<std::string> faults;
    t.component<JourneyStage>("cactus").reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("fromShare"), std::string::npos);
}

} // namespace
} // namespace toad
