// Colour is never the only sign that something is out of reach: a control that is off carries a
// padlock, and a struck label a line through its text.

#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace toad {
namespace {

// On a black canvas: a grey control at x 100..300, y 500..600, and a white label at x 100..700,
// y 200..300 reading two bars far apart, so its middle is blank unless struck.
const char* kScene = R"({"objects": [
    {"id": "camera", "components": [{"type": "Camera", "fields": {"background": "#000000"}}]},
    {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "control", "position": [100, 500], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"color": "#808080"}},
        {"type": "Button"}]},
      {"id": "price", "position": [100, 200], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [600, 100]}},
        {"type": "Label", "fields": {"text": "|                              |", "fontSize": 60,
                                     "color": "#ffffff", "alignment": "Centre"}}]}]}]})";

class OffCues : public ::testing::Test {
  protected:
    void SetUp() override {
        t.load(kScene);
        std::string error;
        renderer = Renderer::createHeadless(t.engine().log(), error);
        ASSERT_NE(renderer, nullptr) << error;
        renderer->useGameFiles(t.engine().files());
    }
    // The brightest red of the canvas pixels (x, y) for y from `low` to `high` (y up), in one frame.
    int redAt(int x, int low, int high) {
        std::string error;
        const auto path = t.dataDir() / "frame.png";
        renderer->render(t.scene());
        EXPECT_TRUE(renderer->screenshot(path, error)) << error;
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        int red = 0;
        for (int y = low; y <= high; ++y) {
            red =
                std::max<int>(red, static_cast<const Uint8*>(rgba->pixels)[(720 - y) * rgba->pitch + x * 4]);
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return red;
    }
    int redAt(int x, int y) { return redAt(x, y, y); }

    testing::TestEngine t;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(OffCues, AControlThatIsOffCarriesAPadlockInItsCorner) {
    // The padlock's body sits over the top right corner, just inside both edges.
    const int cornerX = 300 - 2, cornerY = 600 - 6;
    EXPECT_EQ(redAt(cornerX, cornerY), 128) << "a control that is on shows its face alone";
    t.component<Button>("control").interactable = false;
    EXPECT_GT(redAt(cornerX, cornerY), 200);
}

TEST_F(OffCues, AStruckLabelHasALineThroughItsText) {
    EXPECT_LT(redAt(400, 255), 40) << "between the bars the label is blank";
    t.component<Label>("price").struck = true;
    EXPECT_GT(redAt(400, 240, 270), 200);
}

} // namespace
} // namespace toad
