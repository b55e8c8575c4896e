// Scroll panels, scrollbars and buttons in the world, as a pointer drives them.

#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Scrollbar.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// A camera of size 5 at the origin (72 canvas units per world unit) over a map object holding a
// tappable sign at world (2, 1), 2 by 2. On the canvas: a list viewport at x 100..500, y 100..400
// whose content is 900 tall, with a row at its top and a row 300 below it; a zoom bar at
// x 600..800, y 100..120; and a scroll panel over the whole screen that drags the map.
const char* kScene = R"({"objects": [
    {"id": "camera", "components": [{"type": "Camera", "fields": {"size": 5, "background": "#000080"}}]},
    {"id": "map", "children": [
      {"id": "sign", "position": [2, 1], "components": [
        {"type": "Shape", "fields": {"kind": "Rectangle", "size": [2, 2], "color": "#ffff00"}},
        {"type": "Button", "fields": {"onClick": [{"target": "@log", "component": "Label", "op": "SetText",
                                                    "arg": "sign"}]}}]}]},
    {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "mapView", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "ScrollPanel", "fields": {"content": "@map", "worldMin": [-1, -1], "worldMax": [1.5, 1]}}]},
      {"id": "log", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}},
        {"type": "Label"}]},
      {"id": "view", "position": [100, 100], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [400, 300]}},
        {"type": "ScrollPanel", "fields": {"content": "@list", "horizontal": false}}],
        "children": [
        {"id": "list", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                        "sizeDelta": [400, 900]}}],
          "children": [
          {"id": "row0", "components": [
            {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                          "sizeDelta": [400, 100]}},
            {"type": "Image", "fields": {"color": "#ff0000"}},
            {"type": "Button", "fields": {"onClick": [{"target": "@log", "component": "Label",
                                                        "op": "SetText", "arg": "row0"}]}}]},
          {"id": "row3", "position": [0, -300], "components": [
            {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                          "sizeDelta": [400, 100]}},
            {"type": "Image", "fields": {"color": "#00ff00"}},
            {"type": "Button", "fields": {"onClick": [{"target": "@log", "component": "Label",
                                                        "op": "SetText", "arg": "row3"}]}}]}]}]},
      {"id": "zoom", "position": [600, 100], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [200, 20]}},
        {"type": "Scrollbar", "fields": {"handleSize": 0.2}}]}]}]})";

// Each test gets a freshly loaded scene and its own PointerInput. The pointer state lasts from
// pointerDown() through the moves to pointerUp(), all under pointer id 0, so a test that presses
// must also let go before it starts another gesture.
class Scrolling : public ::testing::Test {
  protected:
    void SetUp() override { t.load(kScene); }

    ScrollPanel& list() { return t.component<ScrollPanel>("view"); }
    // This is the content's offset from its resting place. A positive y means the list has moved
    // up and shows rows further down.
    Vec2 listPosition() { return t.object("list").localPosition().xy(); }
    Vec2 mapPosition() { return t.object("map").localPosition().xy(); }
    std::string clicked() { return t.component<Label>("log").text; }
    // Only looks up what lies under the point; nothing is pressed or clicked.
    Button* buttonAt(Vec2 p) { return PointerInput::buttonAt(t.scene(), p); }
    // Goes down and up at one point with no move between, so it can never turn into a drag.
    void tap(Vec2 p) {
        pointers.pointerDown(t.scene(), 0, p);
        pointers.pointerUp(0, p);
    }

    TestEngine t;
    PointerInput pointers;
};

TEST_F(Scrolling, CanvasContentMovesAlongItsAxesAndKeepsCoveringTheViewport) {
    struct Case {
        Vec2 by;
        float expectedY;
    };
    // The content is 600 taller than the viewport: it moves up by at most that.
    const Case cases[] = {{{0, 250}, 250}, {{40, 100}, 350}, {{0, 1000}, 600}, {{0, -2000}, 0}};
    // The scrolls add up, so each case starts where the last one stopped: 250 and 100 give 350,
    // 1000 more is held at 900 - 300 = 600, and -2000 comes back to 0. The 40 sideways in the
    // second case must be dropped.
    for (const Case& c : cases) {
        list().scrollBy(c.by);
        EXPECT_EQ(listPosition().x, 0) << "the list does not scroll sideways";
        EXPECT_FLOAT_EQ(listPosition().y, c.expectedY) << c.by.x << "," << c.by.y;
    }
    // Shorter than its viewport, the content stays at the top whatever the drag.
    t.component<UIRect>("list").sizeDelta = {400, 200};
    // The content is now 200 tall in a viewport of 300. Its range of 200 - 300 would be negative,
    // so it has to count as no range at all, in both directions.
    list().scrollBy({0, 80});
    EXPECT_FLOAT_EQ(listPosition().y, 0);
    list().scrollBy({0, -80});
    EXPECT_FLOAT_EQ(listPosition().y, 0);
}

TEST_F(Scrolling, ContentOutsideTheViewportNeitherDrawsNorTakesThePointer) {
    std::string error;
    // At 1280 by 720 one canvas unit is one pixel, so canvas positions can be used directly to
    // find pixels.
    auto renderer = Renderer::createHeadless(t.engine().log(), error, 1280, 720);
    ASSERT_NE(renderer, nullptr) << error;
    // Draws a new frame for each call, so it shows the scene as it stands after the latest scroll.
    const auto pixelAt = [&](int x, int canvasY) {
        const auto path = t.dataDir() / "frame.png";
        renderer->render(t.scene());
        EXPECT_TRUE(renderer->screenshot(path, error)) << error;
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Canvas y points up while picture rows run down, so canvas y 350 is row 370. canvasY must
        // lie in 1..720, as 0 would fall one row past the picture. Rows are stepped by pitch,
        // which may be wider than the pixels, and RGBA32 puts red, green and blue in the first
        // three of a pixel's four bytes.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + (720 - canvasY) * rgba->pitch + x * 4;
        // The text is built before the surfaces are freed, because p points into the converted
        // one.
        const std::string rgb =
            std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return rgb;
    };
    // Row 3 lies at canvas y 0..100, under the viewport (100..400).
    EXPECT_EQ(pixelAt(300, 350), "255,0,0");
    // The camera's background shows here, #000080, so row 3 was not drawn although it lies at this
    // point.
    EXPECT_EQ(pixelAt(300, 50), "0,0,128");
    EXPECT_EQ(buttonAt({300, 50}), nullptr);

    list().scrollBy({0, 300}); // row 3 now at 300..400
    EXPECT_EQ(pixelAt(300, 350), "0,255,0");
    EXPECT_EQ(buttonAt({300, 350}), t.object("row3").getComponent<Button>());
    EXPECT_EQ(pixelAt(300, 420), "0,0,128") << "row 0 is cut off above the viewport";
}

TEST_F(Scrolling, ATapClicksARowAndADragScrollsWithoutClicking) {
    tap({300, 350});
    EXPECT_EQ(clicked(), "row0");
    // Emptied so that the check at the end can tell a drag that clicked nothing from the tap
    // before it.
    t.component<Label>("log").setText("");

    pointers.pointerDown(t.scene(), 0, {300, 350});
    // Five units are too few to count as a drag, so the row stays pressed and the list does not
    // move yet.
    pointers.pointerMove(0, {300, 355});
    EXPECT_TRUE(t.component<Button>("row0").isPressed()) << "a small wobble is still a tap";
    EXPECT_FLOAT_EQ(listPosition().y, 0);
    // Now 30 from where the press began, this is a drag. The list catches up by the whole 30, from
    // y 350 and not from the wobble at 355, so it stays under the finger. The row lets go for
    // good.
    pointers.pointerMove(0, {300, 380});
    EXPECT_FALSE(t.component<Button>("row0").isPressed());
    EXPECT_FLOAT_EQ(listPosition().y, 30) << "the drag moves the list by all the pointer moved";
    pointers.pointerMove(0, {300, 390});
    EXPECT_FLOAT_EQ(listPosition().y, 40);
    // The pointer is still over the list as it comes up, but the press was given up when the drag
    // began, so no click follows.
    pointers.pointerUp(0, {300, 390});
    EXPECT_EQ(clicked(), "");
}

TEST_F(Scrolling, ScrollbarHandleFollowsThePointerFromThePressOn) {
    Scrollbar& zoom = t.component<Scrollbar>("zoom");
    // A 40 wide handle travels 160 along the 200 wide track.
    pointers.pointerDown(t.scene(), 0, {700, 110});
    // The press brings the handle's middle to the pointer: half the handle is 20, so the value is
    // (700 - 600 - 20) / 160 = 0.5, and the handle starts at 600 + 0.5 * 160 = 680.
    EXPECT_FLOAT_EQ(zoom.value, 0.5f);
    EXPECT_FLOAT_EQ(zoom.handleRect().x, 680);
    EXPECT_FLOAT_EQ(zoom.handleRect().w, 40);
    pointers.pointerMove(0, {760, 300}); // off the track vertically: still dragging
    // (760 - 600 - 20) / 160 = 0.875. Only x counts along this bar, and points beyond the track
    // below are held to 0 and 1.
    EXPECT_FLOAT_EQ(zoom.value, 0.875f);
    pointers.pointerMove(0, {2000, 110});
    EXPECT_FLOAT_EQ(zoom.value, 1);
    pointers.pointerMove(0, {0, 110});
    EXPECT_FLOAT_EQ(zoom.value, 0);
    pointers.pointerUp(0, {0, 110});
    pointers.pointerMove(0, {700, 110});
    EXPECT_FLOAT_EQ(zoom.value, 0) << "the bar lets go with the pointer";
}

TEST_F(Scrolling, ScrollbarStepsStopAtTheEnds) {
    Scrollbar& zoom = t.component<Scrollbar>("zoom");
    struct Case {
        float from, delta, to;
    };
    for (const Case c :
         {Case{0.5f, 0.25f, 0.75f}, Case{0.9f, 0.25f, 1}, Case{0.1f, -0.25f, 0}, Case{1, 0.25f, 1}}) {
        // The value is set directly, so unlike the list's scrolls these cases do not build on each
        // other. 0.9 + 0.25 would be 1.15 and stops at 1; 0.1 - 0.25 would be below zero and stops
        // at 0.
        zoom.value = c.from;
        zoom.stepBy(c.delta);
        EXPECT_FLOAT_EQ(zoom.value, c.to) << c.from << " + " << c.delta;
    }
}

TEST_F(Scrolling, ShapesInTheWorldCarryTheirButtonsAndTheMapDragsAtTheCameraScale) {
    // The sign covers world x 1..3, y 0..2: canvas x 712..856, y 360..504.
    EXPECT_EQ(buttonAt({784, 432}), t.object("sign").getComponent<Button>());
    // This point is 12 units left of the sign's edge at x 712. The full-screen map panel covers
    // it, but a scroll panel is not a button.
    EXPECT_EQ(buttonAt({700, 432}), nullptr);
    EXPECT_EQ(buttonAt({300, 350}), t.object("row0").getComponent<Button>()) << "the canvas comes first";
    tap({784, 432});
    EXPECT_EQ(clicked(), "sign");

    // A drag that starts on the sign moves the map instead: 72 canvas units are a world unit.
    t.component<Label>("log").setText("");
    pointers.pointerDown(t.scene(), 0, {784, 432});
    pointers.pointerMove(0, {784 + 36, 432 - 72});
    pointers.pointerUp(0, {784 + 36, 432 - 72});
    EXPECT_EQ(clicked(), "");
    // 36 to the right is 36 / 72 = 0.5, and 72 down is -1, which is just at worldMin and so not
    // cut short.
    EXPECT_FLOAT_EQ(mapPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(mapPosition().y, -1);
    // Within its limits.
    t.component<ScrollPanel>("mapView").scrollBy({720, 720});
    // 720 canvas units are 10 world units, far beyond worldMax on both axes, so the map stops at
    // (1.5, 1).
    EXPECT_FLOAT_EQ(mapPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(mapPosition().y, 1);
}

} // namespace
} // namespace toad
