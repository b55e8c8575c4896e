// The generated dunes in the run scene itself, with the real toad and camera: how far ahead the
// dunes reach, where they start, and that the toad rides every tile without losing the ground.

#include "encounters/NPCManager.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "run/Score.h"
#include "run/TileGenerator.h"
#include "run/TileInfo.h"
#include "run/Trigger.h"
#include "run/ZhabaController.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace toad {
namespace {

using testing::TestEngine;

// The game's picture is 16:9; a camera of size s shows s * 16 / 9 to either side of its centre.
constexpr float kAspect = 16.0f / 9.0f;

class TileRideTest : public ::testing::Test {
  protected:
    TileRideTest() {
        t.loadScene("Main");
        Object* generator = t.scene().findById("tileGenerator");
        if (generator == nullptr) {
            ADD_FAILURE() << "the Main scene does not include parts/MainTiles.json";
            return;
        }
        gen = generator->getComponent<TileGenerator>();
        zh = &t.component<ZhabaController>("toad");
    }
    TestEngine t;
    TileGenerator* gen = nullptr;
    ZhabaController* zh = nullptr;
};

TEST_F(TileRideTest, TheDunesReachBeyondTheWidestViewAhead) {
    ASSERT_TRUE(gen);
    // The camera is widest at the toad's highest speed limit; it looks ahead by offsetFactor sizes.
    const float fastest = std::max({zh->maxSpeed, zh->startMaxSpeed, zh->maxXSpeed});
    const float size = (fastest + zh->camSize) * zh->camMult;
    const float rightEdgeAhead = size * zh->offsetFactor + size * kAspect;
    EXPECT_GE(gen->genDistance, rightEdgeAhead);
    EXPECT_EQ(gen->Target.get(), &t.object("toad"));
    EXPECT_EQ(gen->score.get(), t.object("toad").getComponent<Score>());
}

TEST_F(TileRideTest, TheFirstTileJoinsTheGroundTheToadStartsOn) {
    ASSERT_TRUE(gen);
    const TileInfo& start = t.component<TileInfo>("startGround");
    EXPECT_FALSE(start.isExample);
    EXPECT_EQ(start.generator.get(), &gen->object());
    EXPECT_LT(start.startPoint().x, t.object("toad").position().x);
    EXPECT_EQ(start.endPoint(), gen->object().position());
    EXPECT_FALSE(gen->lastTile) << "the play control lays the first tiles";
}

TEST_F(TileRideTest, TheToadRidesEveryTileWithoutLosingTheGround) {
    ASSERT_TRUE(gen);
    for (const float speed : {zh->minSpeed, zh->maxXSpeed}) {
        TestEngine run;
        run.settings().setInt("tutorial_wind", 1);             // the wind hint would pause the ride
        run.settings().setInt("DistanceToTargetCity", 100000); // arriving would leave for the map
        run.loadScene("Main");
        auto& g = *run.scene().findById("tileGenerator")->getComponent<TileGenerator>();
        auto& toad = run.component<ZhabaController>("toad");
        run.component<NPCManager>("toad").NPCs.clear(); // no one on the dunes stops the ride to talk
        run.step();
        for (const Biom& biom : g.bioms) {
            g.GenTile(biom.start_tile.get());
            for (const ObjectRef& tile : biom.tiles) {
                g.GenTile(tile.get());
            }
            g.GenTile(biom.end_tile.get());
        }
        // The cities' end tiles would end the ride in the map: this ride only tests the ground.
        for (Trigger* trigger : run.scene().componentsOf<Trigger>(true)) {
            std::erase_if(trigger->onEnter.actions, [](const Action& a) { return a.op == "arriveToCity"; });
        }
        const float end = g.lastTile->getComponent<TileInfo>()->endPoint().x;
        // Held at one speed, with jumps and launches ignored, the toad only ever rides.
        toad.ToGame();
        toad.isGod = true;
        toad.doConstVelosity = true;
        toad.constVelosity = speed;
        int framesOffGround = 0;
        while (run.object("toad").position().x < end && run.engine().time().sinceLoad < 600) {
            run.step();
            framesOffGround += !toad.clipMode;
        }
        EXPECT_GE(run.object("toad").position().x, end) << "at " << speed;
        EXPECT_EQ(framesOffGround, 0) << "at " << speed;
    }
}

} // namespace
} // namespace toad
