// Index: the letterbox; triangulation; drawing a scene headless; cameras; the canvas layout;
// labels; buttons and pointers.

#include "platform/files/GameFiles.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/render/Triangulator.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UIRect.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace toad {

// Counts what the buttons under test fire at it.
class ButtonProbe : public Component {
  public:
    // Each loaded scene makes its own probe, so the counters start at zero for every test and need
    // no reset.
    int presses = 0, releases = 0, clicks = 0;
    void Pressed() { ++presses; }
    void Released() { ++releases; }
    void Clicked() { ++clicks; }
};

// The strings are the names that scene data uses: the onPress, onRelease and onClick lists in
// kCanvasScene find these methods through them. Renaming one here means renaming it there too.
TOAD_COMPONENT(ButtonProbe) {
    t.op("Pressed", &ButtonProbe::Pressed);
    t.op("Released", &ButtonProbe::Released);
    t.op("Clicked", &ButtonProbe::Clicked);
}

namespace {

using testing::TestEngine;

// ---------------------------------------------------------------------------------------------
// Letterbox

struct LetterboxCase {
    // The output size in pixels. The expected viewport is given as x, y, width and height, with x
    // and y counted from the top left of the output.
    int width, height;
    Letterbox::Viewport expected;
};

// The tighter side sets the scale and the other gets bars. For 1000x1000 the width limits: 1000 *
// 9 / 16 = 562.5, rounded to 563, and the remaining 437 pixels put the top at 218. For 2000x720
// the height limits: 720 * 16 / 9 = 1280, leaving 360 on each side. A zero size still gives a
// viewport of one pixel, never an empty one.
TEST(Letterbox, FitsTheLargestCentredSixteenByNineViewport) {
    const LetterboxCase cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {2560, 1440, {0, 0, 2560, 1440}},  // exact, high-DPI
        {1000, 1000, {0, 218, 1000, 563}}, // bars top and bottom
        {2000, 720, {360, 0, 1280, 720}},  // bars at the sides
        {0, 0, {0, 0, 1, 1}},              // a minimised window
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Letterbox::fit(c.width, c.height).viewport(), c.expected) << c.width << "x" << c.height;
    }
}

// The canvas is 1280x720 units with y pointing up, while pixel rows count downwards, so each
// conversion flips y as well as shifting and scaling.
TEST(Letterbox, MapsPixelsToTheCanvasAndBack) {
    const Letterbox box = Letterbox::fit(2000, 720); // 360-pixel bars left and right
    EXPECT_FLOAT_EQ(box.scale(), 1.0f);
    const Vec2 bottomLeft = box.pixelToCanvas({360, 720});
    EXPECT_NEAR(bottomLeft.x, 0, 1e-4);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-4);
    // Points in the bars are not clamped to the canvas: pixel x 100 lies 260 pixels left of the
    // viewport and must come out negative, so a caller can tell that it missed.
    const Vec2 inBar = box.pixelToCanvas({100, 0});
    EXPECT_LT(inBar.x, 0);
    EXPECT_NEAR(inBar.y, 720, 1e-4);

    // At twice the canvas size, pixel (640, 360) is canvas x 640 / 2 = 320 and y 720 - 360 / 2 =
    // 540. Converting back must return the same pixel.
    const Letterbox hiDpi = Letterbox::fit(2560, 1440);
    const Vec2 canvas = hiDpi.pixelToCanvas({2560 * 0.25f, 1440 * 0.25f});
    EXPECT_NEAR(canvas.x, 320, 1e-3);
    EXPECT_NEAR(canvas.y, 540, 1e-3);
    const Vec2 back = hiDpi.canvasToPixel(canvas);
    EXPECT_NEAR(back.x, 640, 1e-3);
    EXPECT_NEAR(back.y, 360, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Triangulation

float area(const std::vector<Vec2>& outline) {
    float a = 0;
    // The shoelace sum. j trails i by one and starts at the last corner, so the closing edge is
    // counted too. For an empty outline the starting j wraps around, but the loop body never runs.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        a += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    }
    // The sum is negative for clockwise outlines; taking its absolute value lets one helper serve
    // both windings.
    return std::abs(a) * 0.5f;
}

float trianglesArea(const std::vector<Vec2>& outline, const std::vector<int>& indices) {
    float a = 0;
    // Three indices make one triangle, and each index points into the outline as it was passed in,
    // repeated corners included.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 p = outline[indices[i]], q = outline[indices[i + 1]], r = outline[indices[i + 2]];
        // Each triangle is added as a positive area, so overlapping triangles or ones that spill
        // over a concave edge raise the total instead of cancelling out.
        a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}

TEST(Triangulator, CoversConcaveOutlinesOfEitherWindingExactly) {
    const std::vector<Vec2> lShape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    const std::vector<Vec2> dune{{0, 0}, {10, 0}, {10, 3}, {8, 1}, {6, 4}, {4, 0.5f}, {2, 2}, {0, 1}};
    const std::vector<Vec2> clockwise(dune.rbegin(), dune.rend());
    // (1, 0) lies on a straight edge, (2, 0) comes twice in a row and the last corner repeats the
    // first. The shape is still a 2x2 square, so the triangles must add up to 4.
    const std::vector<Vec2> withCollinearAndRepeats{{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (const std::vector<Vec2>* outline : {&lShape, &dune, &clockwise, &withCollinearAndRepeats}) {
        const std::vector<int> indices = Triangulator::triangulate(*outline);
        ASSERT_EQ(indices.size() % 3, 0u);
        EXPECT_NEAR(trianglesArea(*outline, indices), area(*outline), 1e-4) << outline->size() << " corners";
    }
    // A simple polygon with n corners splits into n - 2 triangles: six corners give four, with
    // three indices each.
    EXPECT_EQ(Triangulator::triangulate(lShape).size(), 4u * 3u);
}

TEST(Triangulator, GivesNothingForFewerThanThreeDistinctCorners) {
    EXPECT_TRUE(Triangulator::triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
    // Four corners, but only two different places once the repeats are dropped.
    EXPECT_TRUE(Triangulator::triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {1, 1}, {0, 0}}).empty());
    // These three corners are distinct but lie on one line, so they enclose no area and must give
    // no triangles either.
    EXPECT_TRUE(Triangulator::triangulate(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}).empty());
}

// ---------------------------------------------------------------------------------------------
// Drawing a scene headless

// A 1280x720 frame with a camera of size 5 at the origin: 72 pixels per world unit, the world
// origin at pixel (640, 360).
class RenderScene : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the renderer
    // without checking it again.
    void SetUp() override {
        std::string error;
        renderer = Renderer::createHeadless(t.engine().log(), error, width, height);
        ASSERT_NE(renderer, nullptr) << error;
    }

    // Loads a scene with the camera and the given objects, and draws one frame.
    void show(const std::string& objects) {
        // The camera always comes first, and a comma is added only when other objects follow, so
        // an empty argument still gives valid JSON. The background #000080 is what kNavy stands
        // for in the checks. Size 5 is half the height of the view: 720 pixels over 10 units make
        // the 72 pixels per unit used throughout.
        t.load(R"({"objects": [{"id": "camera", "components": [{"type": "Camera",
            "fields": {"size": 5, "background": "#000080"}}]})" +
               (objects.empty() ? "" : ", " + objects) + "]}");
        draw();
    }
    void draw() {
        renderer->render(t.scene());
        // Drops the cached read-back so that the next pixel() takes a new screenshot. A test that
        // called the renderer directly would go on reading the colours of the earlier frame.
        frame.reset();
    }

    // The pixel of the last frame, read back from its screenshot.
    SDL_Color pixel(int x, int y) {
        // The screenshot is written and loaded only on the first read after a draw and then kept,
        // because some tests read many thousands of pixels from one frame.
        if (!frame) {
            const auto path = t.dataDir() / "frame.png";
            std::string error;
            // The checks here are EXPECT and not ASSERT because ASSERT returns without a value,
            // which a function returning a colour cannot do.
            EXPECT_TRUE(renderer->screenshot(path, error)) << error;
            SDL_Surface* loaded = IMG_Load(path.string().c_str());
            EXPECT_NE(loaded, nullptr) << IMG_GetError();
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any byte order, which
            // the indexing below relies on. The converted copy belongs to frame; the loaded
            // surface is freed right after.
            frame.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width *
        // 4.
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Colours are compared as text so that a failed check prints readable numbers. Alpha is left
    // out.
    static std::string rgb(SDL_Color c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }

    // Lets unique_ptr free the surface through SDL instead of with delete.
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    // Members are destroyed in reverse order, so the renderer goes before the engine whose log it
    // was created with. Keep t declared above renderer.
    int width = 1280, height = 720;
    TestEngine t;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SDL_Surface, FreeSurface> frame;
};

const std::string kRed = "255,0,0", kGreen = "0,255,0", kNavy = "0,0,128", kBlack = "0,0,0";

// Builds the JSON of one object with a rectangle Shape. x and y give its centre, not a corner: at
// (2, 1) with size 2x2 it spans x 1..3 and y 0..2. The result has no trailing comma, so callers
// put ", " between objects.
std::string rectangle(const std::string& id, float x, float y, float w, float h, const std::string& color,
                      int order) {
    return R"({"id": ")" + id + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [{"type": "Shape", "fields": {"kind": "Rectangle", "size": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(], "color": ")" + color + R"(", "order": )" +
           std::to_string(order) + "}}]}";
}

TEST_F(RenderScene, RectangleLandsWhereTheCameraShowsItsWorldPlace) {
    // World (x, y) lands on pixel (640 + 72x, 360 - 72y), so the centre (2, 1) is at (784, 288).
    // The points outside are chosen close to the edges: 154 pixels up is y 2.14, just past the top
    // at 2.
    show(rectangle("box", 2, 1, 2, 2, "#ff0000", 0));   // world x 1..3, y 0..2
    EXPECT_EQ(rgb(pixel(640 + 144, 360 - 72)), kRed);   // its centre
    EXPECT_EQ(rgb(pixel(640 + 80, 360 - 10)), kRed);    // inside, near the lower-left corner
    EXPECT_EQ(rgb(pixel(640 + 60, 360 - 72)), kNavy);   // left of it
    EXPECT_EQ(rgb(pixel(640 + 144, 360 + 10)), kNavy);  // below it
    EXPECT_EQ(rgb(pixel(640 + 144, 360 - 154)), kNavy); // above it
}

TEST_F(RenderScene, HigherOrderDrawsOverAndEqualOrdersKeepTheirMakingOrder) {
    struct Case {
        int firstOrder, secondOrder;
        std::string expected;
    };
    // Both rectangles cover the same place, so the centre pixel shows whichever was drawn last.
    // With equal orders that is the one made later; with -2 and -5 the first wins, since negative
    // orders compare like any others.
    const Case cases[] = {{0, 1, kGreen}, {1, 0, kRed}, {3, 3, kGreen}, {-2, -5, kRed}};
    for (const auto& c : cases) {
        show(rectangle("first", 0, 0, 2, 2, "#ff0000", c.firstOrder) + ", " +
             rectangle("second", 0, 0, 2, 2, "#00ff00", c.secondOrder));
        EXPECT_EQ(rgb(pixel(640, 360)), c.expected) << c.firstOrder << " under " << c.secondOrder;
    }
}

TEST_F(RenderScene, TranslucentShapeBlendsAndRotatedShapeTurnsWithItsObject) {
    show(R"({"id": "veil", "components": [{"type": "Shape", "fields": {"kind": "Rectangle", "size": [1, 1],
            "color": [1, 0, 0, 0.5]}}]},
          {"id": "bar", "position": [0, 3], "rotation": 90, "components": [{"type": "Shape",
            "fields": {"kind": "Rectangle", "size": [4, 0.5], "color": "#00ff00"}}]})");
    // Half-transparent red over navy: red is 255 * 0.5, about 128, and blue is 128 * 0.5 = 64. The
    // tolerance of 2 leaves room for rounding in the blend.
    const SDL_Color veil = pixel(640, 360);
    EXPECT_NEAR(veil.r, 128, 2);
    EXPECT_NEAR(veil.b, 64, 2);
    // Turned upright, the 4-long bar spans y 1..5 and is narrow in x.
    EXPECT_EQ(rgb(pixel(640, 360 - 72 * 4)), kGreen);
    // World (1, 3) lies inside the bar before its turn, when it spans x -2..2, and outside it
    // afterwards, so this fails if the rotation is ignored.
    EXPECT_EQ(rgb(pixel(640 + 72, 360 - 72 * 3)), kNavy);
}

TEST_F(RenderScene, ConcavePolygonAndCircleFillTheirOwnAreaOnly) {
    // A "V" notch: the gap between its arms stays empty.
    show(R"({"id": "notch", "components": [{"type": "Shape", "fields": {"kind": "Polygon",
            "points": [[-3, -2], [0, 1], [3, -2], [3, 3], [-3, 3]], "color": "#ff0000"}}]},
          {"id": "dot", "position": [-5, -3], "components": [{"type": "Shape", "fields": {"kind": "Circle",
            "radius": 1, "color": "#00ff00"}}]})");
    EXPECT_EQ(rgb(pixel(640, 360 - 144)), kRed);         // (0, 2), above the notch
    EXPECT_EQ(rgb(pixel(640, 360 + 72)), kNavy);         // (0, -1), in the notch
    // The left edge of the notch runs along y = x + 1, which is -1 at x -2; the point at y -0.5 is
    // above that and so inside the shape.
    EXPECT_EQ(rgb(pixel(640 - 2 * 72, 360 + 36)), kRed); // (-2, -0.5), in the left arm
    EXPECT_EQ(rgb(pixel(640 - 5 * 72, 360 + 3 * 72)), kGreen);
    // 60 pixels both across and down stay within the circle's bounding square of 72, but the
    // distance is about 85 pixels, beyond the radius.
    EXPECT_EQ(rgb(pixel(640 - 5 * 72 + 60, 360 + 3 * 72 + 60)), kNavy); // the circle's bounding corner
}

TEST_F(RenderScene, GroundLineIsFilledDownToTheBottomOfTheView) {
    show(
        R"({"id": "dune", "components": [{"type": "Shape", "fields": {"kind": "Polygon", "fillToBottom": true,
            "points": [[-10, 0], [0, 2], [10, 0]], "color": "#ff0000"}}]})");
    // The outline itself ends at y 0; everything beneath it down to the bottom of the view, y -5,
    // comes from fillToBottom.
    EXPECT_EQ(rgb(pixel(640, 719)), kRed);        // the bottom row under the crest
    EXPECT_EQ(rgb(pixel(640, 360 - 130)), kRed);  // just under the crest at y 2
    EXPECT_EQ(rgb(pixel(640, 360 - 150)), kNavy); // above it
    EXPECT_EQ(rgb(pixel(5, 719)), kRed);          // the far left, down at the bottom
}

std::string groundLine(const std::string& id, Vec2 at, const std::string& color, int order) {
    // The points are relative to the object's position and run from x 0 to 18.6. Placed at x -9.3
    // the line reaches from -9.3 to 9.3, past both sides of a view that is about 17.8 units wide.
    return R"({"id": ")" + id + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "components": [{"type": "Shape", "fields": {"kind": "Polygon", "fillToBottom": true,
           "color": ")" +
           color + R"(", "order": )" + std::to_string(order) + R"(,
           "points": [[0, 0], [2.3, 1.1], [4.1, -0.6], [7.7, 2.9], [11.2, 0.4], [14.9, 1.7], [18.6, -0.2]]}}]})";
}

TEST_F(RenderScene, GroundHasNoGapsBetweenItsLineAndTheBottomAtAnyOutputSize) {
    // Red ground over green far dunes of the same outline, a little higher: wherever a seam opened
    // between the ground's pieces, or the far dunes were left out under the ground by mistake, a
    // column would show green or navy below the first red pixel.
    const std::string scene = groundLine("dune", {-9.3f, -2.7f}, "#ff0000", 0) + ", " +
                              groundLine("far", {-9.0f, -1.3f}, "#00ff00", -1);
    // Sizes with a whole scale, with bars, and with a scale that puts the outline's corners at
    // fractions of a pixel.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1000, 1000}, std::pair{997, 613}}) {
        std::string error;
        // The renderer is replaced for each size while the engine stays. show() then loads the
        // scene again and drops the cached frame of the previous size.
        renderer = Renderer::createHeadless(t.engine().log(), error, w, h);
        ASSERT_NE(renderer, nullptr) << error;
        show(scene);
        const Letterbox::Viewport v = Letterbox::fit(w, h).viewport();
        bool farDunesShow = false;
        for (int x = v.x + 3; x < v.x + v.w - 3; ++x) {
            // Walks down from the top of the viewport to the first red pixel, noting on the way
            // whether any green was passed. From there on every row of the column must be red.
            int y = v.y;
            while (y < v.y + v.h && rgb(pixel(x, y)) != kRed) {
                farDunesShow = farDunesShow || rgb(pixel(x, y)) == kGreen;
                ++y;
            }
            for (; y < v.y + v.h; ++y) {
                ASSERT_EQ(rgb(pixel(x, y)), kRed)
                    << "column " << x << ", row " << y << " of " << w << "x" << h;
            }
        }
        // Without this the test would also pass if the far dunes were never drawn, and then a seam
        // could not show up as green.
        EXPECT_TRUE(farDunesShow) << "the far dunes above the ground line are drawn";
    }
}

TEST_F(RenderScene, WhatTheGroundHidesIsLeftOutAndWhatRisesAboveItStillShows) {
    // Behind opaque ground: a translucent veil wholly under it and a post reaching above it,
    // with a sign hung over the post's top that hides nothing below itself.
    show(R"({"id": "ground", "components": [{"type": "Shape", "fields": {"kind": "Polygon",
            "fillToBottom": true, "points": [[-10, 0], [10, 0]], "color": "#ff0000", "order": 5}}]},
          {"id": "veil", "position": [0, -2], "components": [{"type": "Shape", "fields": {"kind": "Circle",
            "radius": 1, "color": [0, 1, 0, 0.5], "order": 1}}]},)" +
         rectangle("post", 3, 0, 1, 4, "#00ff00", 2) + ", " + rectangle("sign", 3, 2, 2, 1, "#ffffff", 3));
    // The ground has the highest order, 5, so it is drawn over the others. Leaving out hidden
    // shapes must not change the picture: every pixel is the one that drawing all shapes in order
    // would give.
    EXPECT_EQ(rgb(pixel(640, 360 + 144)), kRed);        // where the veil lies under the ground
    // World (3, 1). The sign covers only y 1.5 to 2.5, so the post must show here although a shape
    // of higher order lies over its top.
    EXPECT_EQ(rgb(pixel(640 + 216, 360 - 72)), kGreen); // the post above the ground line
    EXPECT_EQ(rgb(pixel(640 + 216, 360 + 72)), kRed);   // the post's foot, under the ground
    EXPECT_EQ(rgb(pixel(640 - 216, 360 - 72)), kNavy);  // the sky

    // With the whole view covered the background is not painted; once the cover moves away it
    // is painted again, with nothing left over from the frame before.
    t.load(R"({"objects": [{"id": "camera", "components": [{"type": "Camera",
        "fields": {"size": 5, "background": "#000080"}}]},)" +
           rectangle("wall", 0, 0, 40, 40, "#00ff00", 0) + "]}");
    draw();
    EXPECT_EQ(rgb(pixel(10, 10)), kGreen);
    // The wall is 40 wide, so at x 100 it starts at 80, far outside the view.
    t.scene().findById("wall")->setPosition({100, 0, 0});
    draw();
    EXPECT_EQ(rgb(pixel(10, 10)), kNavy);
    EXPECT_EQ(rgb(pixel(640, 360)), kNavy);
}

TEST_F(RenderScene, MissingPictureIsLoggedOnceAndDrawnInItsColour) {
    show(R"({"id": "sprite", "components": [{"type": "Shape", "fields": {"kind": "Picture", "size": [2, 2],
            "picture": "no-such-picture.png", "color": "#00ff00"}}]})");
    // The second frame meets the missing picture again; the report count below must still be one.
    draw();
    EXPECT_EQ(rgb(pixel(640, 360)), kGreen);
    int reports = 0;
    for (const auto& line : t.logLines()) {
        reports += line.find("no-such-picture.png") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(RenderScene, PictureIsLoadedFromThePicturesFolderAndTinted) {
    // A 16x8 picture: white on the left half, blue on the right.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The pixels are written as 0xAARRGGBB, matching the ARGB8888 format: opaque white and
            // opaque blue.
            static_cast<Uint32*>(picture->pixels)[y * 16 + x] = x < 8 ? 0xffffffffu : 0xff0000ffu;
        }
    }
    const GameFiles files(t.dataDir() / "game");
    std::filesystem::create_directories(files.pictures());
    ASSERT_EQ(IMG_SavePNG(picture, (files.pictures() / "flag.png").string().c_str()), 0);
    SDL_FreeSurface(picture);
    // Must come after the picture is saved and before show() draws, so that the first lookup
    // already goes to this folder.
    renderer->useGameFiles(files);
    show(R"({"id": "flag", "components": [{"type": "Shape", "fields": {"kind": "Picture", "size": [4, 2],
            "picture": "flag.png", "color": "#ff8000"}}]})");
    // The 4x2 picture spans pixels 496 to 784 across, so 540 is in its white half and 740 in its
    // blue half. The tint multiplies each channel: white becomes the tint itself, while blue (0,
    // 0, 255) times (255, 128, 0) leaves nothing.
    EXPECT_EQ(rgb(pixel(640 - 100, 360)), "255,128,0"); // white tinted orange
    EXPECT_EQ(rgb(pixel(640 + 100, 360)), kBlack);      // blue tinted orange has no blue left
    EXPECT_FALSE(t.logged("cannot be loaded"));
}

TEST_F(RenderScene, WithoutACameraOnlyTheCanvasIsDrawn) {
    t.load(R"({"objects": [)" + rectangle("box", 0, 0, 20, 20, "#ff0000", 0) + R"(,
        {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": "panel", "position": [0, 0], "components": [
            {"type": "UIRect", "fields": {"sizeDelta": [100, 100]}},
            {"type": "Image", "fields": {"color": "#00ff00"}}]}]}]})");
    // The box is 20 units wide and would cover the view if a camera showed it. With none, the
    // world is skipped and what the canvas leaves open is black.
    draw();
    EXPECT_EQ(rgb(pixel(640, 360)), kGreen);
    EXPECT_EQ(rgb(pixel(300, 360)), kBlack);
}

// ---------------------------------------------------------------------------------------------
// Cameras

TEST_F(RenderScene, HighestPriorityActiveVirtualCameraDrivesTheView) {
    t.load(R"({"objects": [
        {"id": "camera", "components": [{"type": "Camera", "fields": {"size": 5}}]},
        {"id": "target", "position": [100, 50]},
        {"id": "follow", "components": [{"type": "VirtualCamera", "fields": {"priority": 20, "follow": "@target",
            "followOffset": [10, 2, -10], "size": 8}}]},
        {"id": "idle", "position": [-30, 4], "components": [{"type": "VirtualCamera",
            "fields": {"priority": 10, "size": 3}}]}]})");
    // The step hands the chosen virtual camera's place and size to the real camera. The target at
    // (100, 50) plus the offset (10, 2) gives (110, 52), and size 8 gives a view 16 units high.
    t.step();
    auto& camera = t.component<Camera>("camera");
    EXPECT_EQ(camera.object().position().xy(), Vec2(110, 52));
    EXPECT_FLOAT_EQ(camera.size, 8);
    const Rect view = camera.viewBounds();
    EXPECT_FLOAT_EQ(view.h, 16);
    EXPECT_NEAR(view.w, 16 * 16.0f / 9.0f, 1e-4);
    EXPECT_NEAR(view.centre().x, 110, 1e-4);

    // The follow target moves within the frame: the view keeps up before drawing.
    t.object("target").setPosition({200, 50, 0});
    // No step is run here: rendering alone must bring the camera up to the target's new place, 200
    // + 10.
    draw();
    EXPECT_NEAR(camera.viewBounds().centre().x, 210, 1e-4);

    // Once the stronger camera is inactive, the idle one with priority 10 takes over. It follows
    // nothing, so its own position is used.
    t.object("follow").setActive(false);
    t.step();
    EXPECT_EQ(camera.object().position().xy(), Vec2(-30, 4));
    EXPECT_FLOAT_EQ(camera.size, 3);

    // On equal priorities the camera activated last wins.
    t.component<VirtualCamera>("follow").priority = 10;
    // The idle camera has been active since loading, so switching this one on makes it the latest
    // of two with priority 10.
    t.object("follow").setActive(true);
    t.step();
    EXPECT_FLOAT_EQ(camera.size, 8);
}

// ---------------------------------------------------------------------------------------------
// Canvas layout

struct LayoutCase {
    const char* what;
    // Anchors are fractions of the parent, sizeDelta is added to the span between them, and
    // position moves the pivot away from the anchored place. For the margin case the width is 1000
    // - 20 = 980 and the pivot sits at the parent's centre, x 600, so the left edge is 600 - 490 =
    // 110.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    // Scaling keeps the pivot in place. In the last case the pivot is the lower-left corner at
    // (600, 350), so only the size changes: 100x50 becomes 200x25.
    Vec3 scale;
    Rect expected; // on a 1000x500 parent at (100, 100)
};

TEST_F(RenderScene, ScreenRectanglesFollowAnchorsPivotSizeAndScale) {
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {1, 1, 1},
         {550, 325, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {1, 1, 1}, {110, 120, 100, 50}},
        {"top-right, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-5, -5},
         {1, 1, 1},
         {995, 545, 100, 50}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {1, 1, 1},
         {110, 120, 980, 460}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 60},
         {0, 0},
         {1, 1, 1},
         {100, 540, 1000, 60}},
        {"scaled about its pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0, 0},
         {2, 0.5f, 1},
         {600, 350, 200, 25}},
    };
    t.load(R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}]}]})");
    for (const auto& c : cases) {
        Object& parent = t.scene().createObject("parent", &t.object("canvas"));
        auto& parentRect = parent.addComponent<UIRect>();
        // With anchors and pivot all zero, the position is simply the parent's lower-left corner
        // on the canvas, which gives the rectangle that the expected values assume.
        parentRect.anchorMin = parentRect.anchorMax = parentRect.pivot = {0, 0};
        parentRect.sizeDelta = {1000, 500};
        parentRect.setAnchoredPosition({100, 100});
        Object& child = t.scene().createObject("child", &parent);
        auto& rect = child.addComponent<UIRect>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.setAnchoredPosition(c.position);
        child.setLocalScale(c.scale);
        const Rect got = rect.canvasRect();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(got.w, c.expected.w, 1e-3) << c.what;
        EXPECT_NEAR(got.h, c.expected.h, 1e-3) << c.what;
        // Takes the child away with it, so each case starts again from the bare canvas.
        parent.remove();
    }
}

// Shared by the canvas, label and button tests, whose pixel numbers all follow from it. The jump
// button is anchored at the bottom right: centre (1280 - 100, 100), size 100, so x 1130..1230 and
// y 50..150. The cover spans the whole canvas and comes last, above the rest, but starts inactive.
const char* kCanvasScene = R"({"objects": [
    {"id": "camera", "components": [{"type": "Camera", "fields": {"background": "#000080"}}]},
    {"id": "probe", "components": [{"type": "ButtonProbe"}]},
    {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "corner", "position": [0, 0], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"color": "#ff0000"}}]},
      {"id": "jump", "position": [-100, 100], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [100, 100]}},
        {"type": "Image", "fields": {"color": "#00ff00"}},
        {"type": "Button", "fields": {
          "onPress": [{"target": "@probe", "component": "ButtonProbe", "op": "Pressed"}],
          "onRelease": [{"target": "@probe", "component": "ButtonProbe", "op": "Released"}],
          "onClick": [{"target": "@probe", "component": "ButtonProbe", "op": "Clicked"}]}}],
        "children": [{"id": "caption", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Label", "fields": {"text": "Прыг", "color": "#ffffff", "alignment": "Centre"}}]}]},
      {"id": "speed", "position": [0, -40], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [400, 20]}},
        {"type": "Gauge", "fields": {"value": 0.25, "fillColor": "#00ff00", "backgroundColor": "#000000"}}]},
      {"id": "cover", "active": false, "position": [0, 0], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]}]}]})";

TEST_F(RenderScene, CanvasElementsDrawAtTheirRectangleOverTheWorld) {
    t.load(kCanvasScene);
    draw();
    // Canvas y points up, so row 710 is y 10. The panel covers x 0..200 and y 0..100, which puts
    // column 210 just outside.
    EXPECT_EQ(rgb(pixel(10, 710)), kRed); // the bottom-left corner panel
    EXPECT_EQ(rgb(pixel(190, 630)), kRed);
    EXPECT_EQ(rgb(pixel(210, 710)), kNavy);
    // The gauge at the top: a quarter filled from the left.
    EXPECT_EQ(rgb(pixel(640 - 190, 40)), kGreen);
    // The gauge spans columns 440 to 840. A quarter of 400 fills up to 540, so 450 is filled and
    // 550 still shows the background colour.
    EXPECT_EQ(rgb(pixel(640 - 90, 40)), kBlack);
    t.component<Gauge>("speed").setValue(5); // clamped to full
    draw();
    EXPECT_EQ(rgb(pixel(640 + 190, 40)), kGreen);
}

// Stands outside the fixture because it needs an output of another size, and so reads its own
// screenshot back.
TEST(RenderLetterbox, CanvasIsScaledIntoTheLetterboxOfASquareOutput) {
    TestEngine t;
    std::string error;
    auto renderer = Renderer::createHeadless(t.engine().log(), error, 1000, 1000);
    ASSERT_NE(renderer, nullptr) << error;
    t.load(kCanvasScene);
    renderer->render(t.scene());
    const auto path = t.dataDir() / "square.png";
    ASSERT_TRUE(renderer->screenshot(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto at = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    // The viewport is 1000x563 at y 218; the corner panel is 200x100 canvas units there.
    EXPECT_EQ(at(500, 100), kBlack);          // the bar above
    EXPECT_EQ(at(500, 900), kBlack);          // the bar below
    EXPECT_EQ(at(5, 218 + 563 - 5), kRed);    // the panel's lower-left corner
    EXPECT_EQ(at(150, 218 + 563 - 5), kRed);  // 150 pixels is under 200 x 0.78
    // The scale is 1000 / 1280, about 0.78, so the panel's right edge is at pixel 156.
    EXPECT_EQ(at(165, 218 + 563 - 5), kNavy); // past its right edge
    EXPECT_EQ(at(500, 500), kNavy);
    SDL_FreeSurface(frame);
    const Vec2 canvas = renderer->windowToCanvas({0, 218 + 563});
    // The exact viewport height of 562.5 is rounded to 563, so the corner is only expected to
    // within one unit.
    EXPECT_NEAR(canvas.x, 0, 1);
    EXPECT_NEAR(canvas.y, 0, 1);
}

// ---------------------------------------------------------------------------------------------
// Labels

TEST_F(RenderScene, CyrillicLabelRendersOnceAndAgainOnlyWhenItsTextChanges) {
    t.load(kCanvasScene);
    // The checks use the difference from this count, so renderings made earlier do not matter. The
    // scene has a single label, hence one rendering for the first frame.
    const std::size_t before = renderer->textRenderCount();
    draw();
    EXPECT_EQ(renderer->textRenderCount(), before + 1);
    // White text over the green button: some pixels of the caption are white.
    int white = 0;
    for (int y = 560; y < 660; ++y) {
        for (int x = 1130; x < 1230; ++x) {
            // Only pure white counts; the smoothed edges of the letters blend with the green and
            // are left out.
            white += rgb(pixel(x, y)) == "255,255,255" ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_EQ(rgb(pixel(1135, 575)), kGreen); // the caption does not cover its corners

    draw();
    // The colour is applied when the text is drawn and not when it is rendered, so changing it
    // must not add to the count.
    t.component<Label>("caption").color = {1, 0, 0, 1};
    draw();
    EXPECT_EQ(renderer->textRenderCount(), before + 1) << "same text, other colour: no new rendering";
    // Two lines in two alphabets still make one rendering.
    t.component<Label>("caption").setText("Жаба\nToad");
    draw();
    EXPECT_EQ(renderer->textRenderCount(), before + 2);
    for (const auto& line : t.logLines()) {
        EXPECT_EQ(line.find("Text:"), std::string::npos) << line;
    }
}

TEST_F(RenderScene, AShrinkingLabelKeepsALongNumberInsideItsRectangle) {
    // A 120-unit box at the canvas's left edge holds a right-aligned number far too wide for it.
    for (const bool shrink : {false, true}) {
        SCOPED_TRACE(shrink);
        // There is no camera, so everything around the text is black and any bright pixel belongs
        // to the label.
        t.load(R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": "coins", "position": [400, 0], "components": [
            {"type": "UIRect", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
              "sizeDelta": [120, 48]}},
            {"type": "Label", "fields": {"text": "4614353100", "fontSize": 34, "color": "#ffffff",
              "alignment": "Right", "shrinkToFit": )" +
               std::string(shrink ? "true" : "false") + "}}]}]}]}");
        draw();
        int inside = 0, outside = 0;
        for (int y = 340; y < 380; ++y) {
            // The box covers columns 400 to 520. Right-aligned text that is too wide runs out to
            // the left, so the scan starts well before it, at 200.
            for (int x = 200; x < 540; ++x) {
                const bool white = pixel(x, y).r > 128;
                (x >= 400 && x < 520 ? inside : outside) += white;
            }
        }
        EXPECT_GT(inside, 30);
        // Checks both directions: with shrinking nothing may lie outside, and without it something
        // must, which proves that the number really is too wide for the box.
        EXPECT_EQ(outside == 0, shrink) << outside << " white pixels left of the box";
    }
}

TEST_F(RenderScene, LabelTextIsSetThroughItsSceneOperation) {
    t.load(R"({"objects": [
        {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": "score", "components": [{"type": "UIRect"}, {"type": "Label"}]}]},
        {"id": "setter", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": "@score", "component": "Label", "op": "SetText", "arg": "Счёт: 12"}]}}]}]})");
    // tap() fires the click events without any pointer, so the setter needs no rectangle of its
    // own.
    t.component<Button>("setter").tap();
    EXPECT_EQ(t.component<Label>("score").text, "Счёт: 12");
}

// ---------------------------------------------------------------------------------------------
// Buttons and pointers

class ButtonPointer : public RenderScene {
  protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base has to be called by hand to
        // create the renderer. No frame is drawn: finding a button depends on the layout alone.
        RenderScene::SetUp();
        t.load(kCanvasScene);
    }
    ButtonProbe& probe() { return t.component<ButtonProbe>("probe"); }
    std::string counts() {
        // Reads as presses/releases/clicks, so "1/1/0" is a button let go of without a click.
        return std::to_string(probe().presses) + "/" + std::to_string(probe().releases) + "/" +
               std::to_string(probe().clicks);
    }
    // The jump button covers canvas x 1130..1230, y 50..150; its caption lies over all of it.
    const Vec2 onJump{1180, 100};
    const Vec2 offJump{900, 100};
    // Remembers which button each pointer id holds between down and up; that is why pointerUp
    // needs no scene.
    PointerInput pointers;
};

TEST_F(ButtonPointer, PressAndReleaseOverTheButtonFireItsEvents) {
    // The caption lies over the button at this point, yet the press must reach the button that it
    // is a child of.
    pointers.pointerDown(t.scene(), 0, onJump);
    EXPECT_EQ(counts(), "1/0/0");
    EXPECT_TRUE(t.component<Button>("jump").isPressed());
    pointers.pointerUp(0, onJump);
    EXPECT_EQ(counts(), "1/1/1");
}

TEST_F(ButtonPointer, ReleaseAwayFromTheButtonDoesNotClick) {
    pointers.pointerDown(t.scene(), 0, onJump);
    pointers.pointerUp(0, offJump);
    EXPECT_EQ(counts(), "1/1/0");
    pointers.pointerDown(t.scene(), 0, offJump);
    // A release acts on what the pointer pressed and not on what lies under it now, so ending over
    // the button does nothing.
    pointers.pointerUp(0, onJump);
    EXPECT_EQ(counts(), "1/1/0") << "a pointer that went down elsewhere presses nothing";
}

TEST_F(ButtonPointer, MousePointerFromWindowCoordinatesPressesTheButton) {
    // In a 1280x720 output window points and canvas differ only in the direction of y.
    pointers.pointerDown(t.scene(), -1, renderer->windowToCanvas({1180, 620}));
    pointers.pointerUp(-1, renderer->windowToCanvas({1180, 620}));
    EXPECT_EQ(counts(), "1/1/1");
}

TEST_F(ButtonPointer, CoverOverTheButtonCatchesThePointer) {
    // The cover has an Image but no Button. Being on top it takes the pointer, half transparent as
    // it is, and nothing below is pressed.
    t.object("cover").setActive(true);
    pointers.pointerDown(t.scene(), 0, onJump);
    pointers.pointerUp(0, onJump);
    EXPECT_EQ(counts(), "0/0/0");
    EXPECT_EQ(PointerInput::buttonAt(t.scene(), onJump), nullptr);
}

TEST_F(ButtonPointer, NotInteractableButtonIgnoresPointerAndDirectPresses) {
    t.component<Button>("jump").interactable = false;
    pointers.pointerDown(t.scene(), 0, onJump);
    pointers.pointerUp(0, onJump);
    // The flag is checked on the direct path as well as on the pointer path, so code calling tap()
    // cannot get around it.
    t.component<Button>("jump").tap();
    EXPECT_EQ(counts(), "0/0/0");
}

TEST_F(ButtonPointer, ButtonHiddenWhileHeldIsReleasedWithoutAClick) {
    pointers.pointerDown(t.scene(), 0, onJump);
    // Deactivating the object releases the button at once, without waiting for the pointer. The
    // later pointerUp finds nothing held and must not release a second time.
    t.object("jump").setActive(false);
    EXPECT_EQ(counts(), "1/1/0");
    EXPECT_FALSE(t.component<Button>("jump").isPressed());
    pointers.pointerUp(0, onJump);
    EXPECT_EQ(counts(), "1/1/0");
}

TEST_F(ButtonPointer, EachFingerHoldsItsOwnButtonAndCancelReleasesAll) {
    pointers.pointerDown(t.scene(), 1, onJump);
    pointers.pointerDown(t.scene(), 2, onJump); // already held by the first finger
    EXPECT_EQ(counts(), "1/0/0");
    // The second finger never got hold of the button, so lifting it must not release what the
    // first one still holds.
    pointers.pointerUp(2, onJump);
    EXPECT_EQ(counts(), "1/0/0");
    // Cancelling counts as a release but not as a click, even though the finger was still over the
    // button.
    pointers.cancelAll();
    EXPECT_EQ(counts(), "1/1/0");
}

} // namespace
} // namespace toad
