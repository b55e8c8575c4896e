// Hazards that stand only from a stage of the ride on.

#include "run/JourneyStage.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// A journey of 100 distance units; each journey ridden adds 0.2 to the stage, at most 0.4; the
// first 20 units are calm.
TEST(JourneyStage, AHazardStandsFromItsStageOnWhichTheJourneysRiddenBringForwardButNeverInTheCalm) {
    // The stage is x / 100 plus 0.2 for each journey ridden. At x 30 after one journey it is 0.3 +
    // 0.2 = 0.5, which just reaches the share. At x 40 after nine it is 0.4 + 0.4 = 0.8, short of
    // 0.9. At 15 even a share of 0 does not count, while 20 is already outside the calm.
    const struct {
        float x;
        float fromShare;
        int legsRidden;
        bool stands;
    } cases[] = {
        {30, 0.5f, 0, false}, {49, 0.5f, 0, false}, {50, 0.5f, 0, true},
        {250, 0.5f, 0, true}, {30, 0.5f, 1, true},  {25, 0.5f, 1, false},
        {25, 0.5f, 2, true},  {40, 0.9f, 9, false}, // the journeys ridden add no more than 0.4
        {15, 0.0f, 0, false}, {15, 0.1f, 9, false}, {20, 0.1f, 9, true},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since all the cases share one check.
        SCOPED_TRACE(std::to_string(c.x) + " from " + std::to_string(c.fromShare) + " after " +
                     std::to_string(c.legsRidden) + " journeys");
        // A new engine for each case, with its settings stored before the scene loads, so no case
        // sees the journeys of another.
        TestEngine t;
        t.settings().setInt("DistanceToTargetCity", 100);
        t.settings().setInt("LegsRidden", c.legsRidden);
        t.load(R"({"objects": [
          {"id": "toad", "tag": "Player", "components": [{"type": "Score", "fields": {"target": "@toad"}}]},
          {"id": "dunes", "components": [{"type": "TileGenerator", "fields": {"Target": "@toad",
            "score": "@toad/Score", "stagePerLeg": 0.2, "maxLegStage": 0.4, "calmDistance": 20}}]},
          {"id": "cactus", "position": [)" +
               std::to_string(c.x) +
               R"(, 0], "components": [{"type": "JourneyStage", "fields": {"fromShare": )" +
               std::to_string(c.fromShare) + R"(}}]}]})");
        t.step();
        EXPECT_EQ(t.object("cactus").activeSelf(), c.stands);
    }
}

TEST(JourneyStage, AStageBeyondTheRideIsAFaultOfTheSceneData) {
    TestEngine t;
    t.load(
        R"({"objects": [{"id": "cactus", "components": [{"type": "JourneyStage", "fields": {"fromShare": 2.5}}]}]})");
    std::vector<std::string> faults;
    // The faults are added to the caller's list. The test asks only for a single entry that names
    // the field, which leaves the wording free to change.
    t.component<JourneyStage>("cactus").reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("fromShare"), std::string::npos);
}

} // namespace
} // namespace toad
