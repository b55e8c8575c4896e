// The run's numbers: trick points and their award table, distance, the texts and the best values.

#include "run/Score.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/settings/Settings.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Label.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// A score on a still "toad" with the award table, its templates and both labels.
constexpr const char* kScoreScene = R"({
  "templates": [
    {"id": "row", "active": false, "components": [{"type": "Label"}]},
    {"id": "flying", "active": false, "components": [{"type": "RigidBody2D", "fields": {"bodyType": 1, "gravityScale": 0}}],
     "children": [{"id": "flyingText", "components": [{"type": "WorldText"}]}]}
  ],
  "objects": [
    {"id": "table"},
    {"id": "scoreText", "components": [{"type": "Label"}]},
    {"id": "distanceText", "components": [{"type": "Label"}]},
    {"id": "toad", "position": [3, 4], "components": [{"type": "Score", "fields": {"target": "@toad",
      "scoreText": "@scoreText", "distanceText": "@distanceText", "addScoreExample": "@row",
      "scoreBodyExample": "@flying", "scoreDed": "@table"}}]}
  ]})";

// Gives each test its own engine with the score already started, as the first frame runs in the
// constructor. Rows are read through `aaaa`, oldest first, and their heights are relative to the
// table they hang under.
struct ScoreRun {
    ScoreRun() {
        t.load(kScoreScene);
        t.step();
    }
    Score& score() { return t.component<Score>("toad"); }
    std::vector<float> rowHeights() {
        std::vector<float> ys;
        for (const ObjectRef& row : score().aaaa) {
            ys.push_back(row->localPosition().y);
        }
        return ys;
    }
    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        for (const ObjectRef& row : score().aaaa) {
            texts.push_back(row->getComponent<Label>()->text);
        }
        return texts;
    }
    TestEngine t;
};

TEST(Score, AwardsAddPointsAndRowsUnderTheNewest) {
    ScoreRun r;
    // This value holds back the removal of rows, so all three awards can be checked together.
    r.score().cleanScoreTime = Score::kKeepRowsInFlight;
    r.score().AddScore(2, "jump");
    r.score().AddScore(5);
    r.score().AddScore(30, "8 flips");

    EXPECT_EQ(r.score().score, 37);
    // The reason appears in brackets only when one is given. Each new row goes 20 below the last,
    // which gives heights of 0, -20 and -40.
    EXPECT_EQ(r.rowTexts(), (std::vector<std::string>{"+ 2 (jump)", "+ 5", "+ 30 (8 flips)"}));
    EXPECT_EQ(r.rowHeights(), (std::vector<float>{0, -20, -40}));
    for (const ObjectRef& row : r.score().aaaa) {
        // The row template is inactive and lies outside the table, so each copy has to be both
        // attached and switched on to be seen.
        EXPECT_EQ(row->parent(), &r.t.object("table"));
        EXPECT_TRUE(row->activeInHierarchy());
    }
    r.t.step(5);
    EXPECT_EQ(r.score().aaaa.size(), 3u) << "rows stay while the toad flies";
}

TEST(Score, OnTheGroundTheOldestRowGoesEverySecondFrameAndTheRestMoveUp) {
    ScoreRun r;
    for (int i = 1; i <= 3; ++i) {
        r.score().AddScore(i);
    }
    // With a limit of 0 the timer must first rise above zero, which takes one frame, and the row
    // goes in the next. Three rows are therefore removed in frames 2, 4 and 6.
    r.score().cleanScoreTime = 0;
    r.t.step(); // the timer passes zero
    EXPECT_EQ(r.score().aaaa.size(), 3u);
    r.t.step();
    EXPECT_EQ(r.rowTexts(), (std::vector<std::string>{"+ 2", "+ 3"}));
    // The rows left were at -20 and -40, and each moved up by 20 to close the gap.
    EXPECT_EQ(r.rowHeights(), (std::vector<float>{0, -20}));
    r.t.step(4);
    EXPECT_TRUE(r.score().aaaa.empty());
    r.t.step(3);
    EXPECT_FLOAT_EQ(r.score().scoreTimer, 0) << "the timer waits while the table is empty";

    r.score().AddScore(1);
    EXPECT_EQ(r.rowHeights(), (std::vector<float>{0})) << "an empty table starts at the top again";
}

TEST(Score, EachAwardSendsANumberFlyingFromTheToad) {
    ScoreRun r;
    r.score().AddScore(10, "double flip");
    Object* number = nullptr;
    // The number is the only object at the top of the scene with a body that is not a template;
    // the toad itself has none here.
    for (Object* o : r.t.scene().roots()) {
        if (!o->isTemplate() && o->getComponent<RigidBody2D>() != nullptr) {
            number = o;
        }
    }
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->activeSelf());
    EXPECT_EQ(number->position(), Vec3(3, 4, 0));
    const float tilt = number->rotation().angle();
    // Angles are read from 0 to 360, so a tilt to the other side appears near the top of the
    // range: -15 degrees reads as 345.
    EXPECT_TRUE(tilt <= 20 || tilt >= 340) << tilt;
    EXPECT_EQ(number->getComponentInChildren<WorldText>()->text, "+ 10");
    auto* rb = number->getComponent<RigidBody2D>();
    // The template has another body type, so the copy was switched to Dynamic to let the push move
    // it.
    EXPECT_EQ(rb->bodyType, BodyType::Dynamic);
    r.t.step(3);
    EXPECT_GT(rb->velocity.length(), 10) << "pushed once at its start";
}

TEST(Score, DistanceIsTheStraightLineFromTheStartRoundedHalfToEven) {
    struct Case {
        Vec3 offset;
        float factor;
        int distance;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. The other rows show that
    // height and depth count too, as with 3 and 4 giving 5, and that the factor scales the length,
    // so 30 at 0.5 gives 15.
    const Case cases[] = {
        {{2.5f, 0, 0}, 1, 2},   {{3.5f, 0, 0}, 1, 4}, {{0, 30, 0}, 1, 30},
        {{0, 30, 0}, 0.5f, 15}, {{3, 4, 0}, 1, 5},    {{0, 0, 12}, 1, 12},
    };
    for (const Case& c : cases) {
        ScoreRun r;
        r.score().distanceFactor = c.factor;
        // The toad's loaded position of (3, 4) is the start of the distance, so the offset is
        // added to it.
        r.t.object("toad").setPosition(Vec3(3, 4, 0) + c.offset);
        r.score().score = 7;
        r.t.settings().setInt("DistanceToTargetCity", 149);
        r.t.step();
        EXPECT_EQ(r.score().GetDist(), c.distance);
        EXPECT_FLOAT_EQ(r.score().distance, static_cast<float>(c.distance));
        EXPECT_EQ(r.score().finalScore, c.distance + 7);
        EXPECT_EQ(r.t.component<Label>("scoreText").text, std::to_string(c.distance + 7));
    }
}

TEST(Score, TheTextsShowTheFinalScoreAndTheJourney) {
    TestEngine t;
    t.settings().setInt("DistanceToTargetCity", 149);
    t.load(kScoreScene);
    t.step();
    // 60 minus the start at x 3 gives 57. The height stays at 4 and adds nothing.
    t.object("toad").setPosition({60, 4, 0});
    t.step();
    EXPECT_EQ(t.component<Label>("distanceText").text, "distance: 57 / 149");
    EXPECT_EQ(t.component<Label>("scoreText").text, "57");
}

TEST(Score, BestValuesAreStoredOnlyWhenBeaten) {
    TestEngine t;
    t.settings().setInt("HighScore", 50);
    t.settings().setInt("HighDist", 40);
    t.load(kScoreScene);
    t.step();
    Score& s = t.component<Score>("toad");
    EXPECT_EQ(s.highScore, 50);
    EXPECT_EQ(s.highDist, 40);

    // 43 minus 3 is a distance of 40. The frame below has to run before RefreshHighScore, because
    // the distance and the final score are brought up to date during a frame.
    t.object("toad").setPosition({43, 4, 0});
    s.score = 10;
    t.step();
    s.RefreshHighScore(); // 40 + 10 equals the best score, 40 the best distance
    EXPECT_EQ(t.settings().getInt("HighScore"), 50);
    EXPECT_EQ(t.settings().getInt("HighDist"), 40);

    // One more point and one more unit beat both records: the distance is 41 and the score 41 + 11
    // = 52.
    s.score = 11;
    t.object("toad").setPosition({44, 4, 0});
    t.step();
    s.RefreshHighScore();
    EXPECT_EQ(t.settings().getInt("HighScore"), 52);
    EXPECT_EQ(t.settings().getInt("HighDist"), 41);
}

TEST(Score, ClearTableRemovesEveryRow) {
    ScoreRun r;
    r.score().cleanScoreTime = Score::kKeepRowsInFlight;
    r.score().AddScore(2, "jump");
    r.score().AddScore(5, "flip");
    // Copied before the table is cleared, since the list no longer holds the row afterwards. The
    // frame lets the removal finish, and the reference then tests false.
    const ObjectRef first = r.score().aaaa.front();
    r.score().ClearTable();
    r.t.step();
    EXPECT_TRUE(r.score().aaaa.empty());
    EXPECT_FALSE(first) << "the rows left the scene";
}

} // namespace
} // namespace toad
