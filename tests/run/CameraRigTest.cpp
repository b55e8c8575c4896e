// The camera rig: zoom and look-ahead from the toad's speed, the camera target on the body, camera
// areas, the boss fight's position hold and upright objects.

#include "encounters/ConstZhabkaPos.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/VirtualCamera.h"
#include "run/ConstRotation.h"
#include "run/ZhCamTarget.h"
#include "tests/run/ToadScene.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;
using testing::Toad;
using testing::ToadScene;

// The tests count on these starting values: size 20 and an offset height of 6. The text ends in a
// comma because more objects follow it in the scene's list.
const std::string kRig = R"(
    {"id": "target", "tag": "CameraTarget", "components": [{"type": "ZhCamTarget"}]},
    {"id": "gameCam", "components": [{"type": "VirtualCamera", "fields": {"follow": "@target", "size": 20,
      "followOffset": [0, 6, -10]}}]},)";

// Joins the rig with a test's own controller fields and objects. The comma between fields is added
// only when there are fields to add, since an empty string would leave broken JSON.
std::string rigScene(const std::string& controller, const std::string& more = "") {
    const std::string fields = R"("gameCam": "@gameCam")";
    return ToadScene()
        .controller(controller.empty() ? fields : fields + ", " + controller)
        .objects(kRig + more)
        .json();
}

TEST(CameraRig, TheSizeEasesTowardTheSpeedAndTheViewLooksAheadByIt) {
    // The look-ahead is the eased size times 1.5, or times offsetFactor when that is set: 20.2 x
    // 1.5 = 30.3 and 20.2 x 0.5 = 10.1. A forced size of 70 changes the size but not the
    // look-ahead, and a forced size of 0 counts as none. With camSmooth 100 the share 100 x 0.02 =
    // 2 is held at 1, so the size lands on 30 and does not overshoot.
    struct Case {
        const char* fields;
        float size; // after one frame of 0.02 s
        float lookAhead;
    };
    // Target size (speed 10 + 50) x 0.5 = 30; 2 % of the way from 20 is 20.2.
    const Case cases[] = {
        {R"("camSmooth": 1)", 20.2f, 30.3f},
        {R"("camSmooth": 1, "camSize": 10, "camMult": 2)", 20.4f, 30.6f},
        {R"("camSmooth": 1, "offsetFactor": 0.5)", 20.2f, 10.1f},
        {R"("camSmooth": 1, "const_cam_size": 70)", 70, 30.3f},
        {R"("camSmooth": 1, "const_cam_size": 0)", 20.2f, 30.3f},
        {R"("camSmooth": 100)", 30, 45},
    };
    TestEngine t;
    // Loading the scene again for each case puts the size back to 20, from which the expected
    // values are reckoned.
    for (const Case& c : cases) {
        t.load(rigScene(c.fields));
        // No camera target override here: keep the forced size the case sets.
        t.object("target").getComponent<ZhCamTarget>()->da = true;
        t.step(1, 0.02f);
        const VirtualCamera& cam = t.component<VirtualCamera>("gameCam");
        EXPECT_NEAR(cam.size, c.size, 1e-3) << c.fields;
        EXPECT_NEAR(cam.followOffset.x, c.lookAhead, 1e-3) << c.fields;
        EXPECT_FLOAT_EQ(cam.followOffset.y, 6) << "the height of the offset stays";
    }
}

TEST(CameraRig, InFlightTheZoomFollowsTheBodysSpeed) {
    TestEngine t;
    // The smoothing is so high that one step covers the whole way, so the size can be compared
    // with its goal directly.
    t.load(rigScene(R"("camSmooth": 1000)"));
    Toad toad(t);
    t.step();
    // A velocity of (30, 40) has length 50, which gives a size near (50 + 50) x 0.5 = 50. The
    // checks read the speed back after the step, so they hold even if the step changes it.
    toad.flyAt({0, 500}, {30, 40});
    t.step();
    EXPECT_NEAR(toad.zh.actualCurSpeed, toad.rb.velocity.length(), 1e-3);
    EXPECT_NEAR(t.component<VirtualCamera>("gameCam").size, (toad.zh.actualCurSpeed + 50) * 0.5f, 1e-3);
}

TEST(CameraRig, TheTargetSitsOnTheBodyUnlessAnOverrideHeldItInTheLastHalfSecond) {
    TestEngine t;
    t.load(rigScene(""));
    Toad toad(t);
    t.step();
    Object& target = t.object("target");
    auto& holder = *target.getComponent<ZhCamTarget>();
    // The scene sets neither reference, so the target has found the toad and its body by itself.
    EXPECT_EQ(holder.ZH.get(), &toad.zh);
    EXPECT_EQ(holder.ZHB.get(), &toad.body);

    toad.object.setPosition({5, 6, 0}); // the body follows the toad
    // A forced size left over from before. With no override active, the same step that moves the
    // target clears it to -1.
    toad.zh.const_cam_size = 33;
    t.step();
    EXPECT_EQ(target.position(), Vec3(5, 6, 0));
    EXPECT_FLOAT_EQ(toad.zh.const_cam_size, -1) << "released with the target";

    // Starts an override by hand, with its time counted from zero. At 0.45 s it still holds the
    // target at (100, 100); at 0.55 s it is past the half second.
    holder.da = true;
    holder.timer = 0;
    target.setPosition({100, 100, 0});
    t.stepSeconds(0.45f);
    EXPECT_EQ(target.position(), Vec3(100, 100, 0));
    t.stepSeconds(0.1f);
    // One more step, so that the target has a frame to return to the body once the override has
    // ended.
    t.step();
    EXPECT_FALSE(holder.da);
    EXPECT_EQ(target.position().x, toad.body.position().x);
}

TEST(CameraRig, ACameraAreaHoldsTheHeightAndZoomWhileAnythingStaysInIt) {
    TestEngine t;
    // With camSmooth 0 the zoom's own easing cannot move the size away from 20, so any growth
    // comes from the area.
    t.load(rigScene(R"("camSmooth": 0)", R"(
        {"id": "floorMark", "position": [0, -50]},
        {"id": "area", "position": [0, 0], "components": [
          {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [40, 40]}},
          {"type": "ForceCamOffset", "fields": {"ded": "@floorMark", "offset": 30, "cam_size": 60}}]},
        {"id": "ball", "position": [200, 0], "components": [{"type": "RigidBody2D", "fields": {"gravityScale": 0}},
          {"type": "CircleCollider2D", "fields": {"radius": 1}}]},)"));
    Toad toad(t);
    t.step();
    Object& target = t.object("target");
    toad.object.setPosition({-300, 7, 0});   // the body follows the toad
    t.object("ball").setPosition({0, 0, 0}); // not the toad: any collider counts
    t.step(3);

    EXPECT_TRUE(target.getComponent<ZhCamTarget>()->da);
    EXPECT_FLOAT_EQ(target.position().x, -300);
    // The mark's height plus the offset: -50 + 30 = -20. Only the height is held, while x goes on
    // following the body at -300.
    EXPECT_FLOAT_EQ(target.position().y, -20);
    const float size = t.component<VirtualCamera>("gameCam").size;
    // After three steps the zoom is on its way to the area's 60, so the test pins a range and not
    // a value.
    EXPECT_GT(size, 20);
    EXPECT_LE(size, 60);
    EXPECT_GT(toad.zh.const_cam_size, 0);

    // The ball leaves and the hold runs out: still there after 0.4 s, gone after 0.6 s, when the
    // target is back at the body's height of 7.
    t.object("ball").setPosition({200, 0, 0});
    t.stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(target.position().y, -20) << "the hold outlasts the stay by half a second";
    t.stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(target.position().y, 7);
    EXPECT_FLOAT_EQ(toad.zh.const_cam_size, -1);
}

TEST(CameraRig, ThePositionHoldKeepsTheToadBelowTwiceTheOffsetAndDrivesItForward) {
    struct Case {
        float toadY;
        float expectedY;
        float expectedVy;
    };
    // The mark is at 0 and the offset is 10, so the limit is 20. At 15 the toad keeps its height
    // and its fall of -7; at 25 it is put at 20 and its vertical speed is cleared.
    const Case cases[] = {{15, 15, -7}, {25, 20, 0}};
    TestEngine t;
    for (const Case& c : cases) {
        t.load(rigScene("", R"({"id": "mark", "position": [0, 0]},
            {"id": "hold", "components": [{"type": "ConstZhabkaPos", "fields": {"cam_target": "@target",
              "ded": "@mark", "offset": 10, "speed": 40}}]},)"));
        Toad toad(t);
        t.step();
        // The toad and its body get different positions, so the checks can tell which one is used:
        // the toad's height is limited, while the target takes its x from the body, 2, and its
        // height from the mark and offset, 10.
        toad.object.setPosition({3, c.toadY, 0});
        toad.body.setPosition({2, 1, 0});
        toad.rb.setVelocity({5, -7});
        // Called directly, with no step in between, so physics cannot change the position or the
        // velocity before they are read.
        t.component<ConstZhabkaPos>("hold").UpdateZhPos();
        EXPECT_FLOAT_EQ(toad.object.position().y, c.expectedY);
        EXPECT_EQ(toad.rb.velocity, Vec2(40, c.expectedVy));
        EXPECT_EQ(t.object("target").position(), Vec3(2, 10, 0));
        EXPECT_TRUE(t.object("target").getComponent<ZhCamTarget>()->da);
    }
}

TEST(CameraRig, AnUprightObjectStaysUprightUnderATurningParent) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "parent", "rotation": 40, "children": [
        {"id": "child", "components": [{"type": "ConstRotation"}]}]}]})");
    t.step();
    // The parent turns from 40 to 75 degrees after the child was already upright, so the child
    // must correct itself again and not only at the start.
    t.object("parent").setRotation(Quat::fromAngle(75));
    t.step();
    EXPECT_NEAR(t.object("child").rotation().angle(), 0, 1e-3);
}

} // namespace
} // namespace toad
