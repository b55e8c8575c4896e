/*
 * Renders a scene without a window and checks on the saved picture where a WorldText appears. The
 * text stands at x = 9 before a black background, so bright pixels must show up in the right half
 * and nowhere in the left.
 */
#include "platform/render/Renderer.h"
#include "tests/support/TestEngine.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace toad {
namespace {

// Counts bright pixels in the left and right halves of a screenshot.
std::pair<int, int> brightHalves(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // In this format the bytes of a pixel are red, green, blue, alpha on every machine, so the
    // offsets below hold.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int left = 0, right = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4] > 200 && row[x * 4 + 1] > 200) {
                (x < s->w / 2 ? left : right) += 1;
            }
        }
    }
    SDL_FreeSurface(s);
    return {left, right};
}

TEST(WorldText, StandsAtItsWorldPlaceUnderTheCanvas) {
    testing::TestEngine t;
    t.load(R"({"objects": [
      {"id": "cam", "components": [{"type": "Camera", "fields": {"size": 10, "background": "#000000"}}]},
      {"id": "number", "position": [9, 0], "components": [{"type": "WorldText", "fields": {"text": "+10", "height": 4, "width": 6}}]}]})");
    std::string error;
    auto renderer = Renderer::createHeadless(t.engine().log(), error);
    ASSERT_TRUE(renderer) << error;
    renderer->render(t.scene());
    const auto png = t.dataDir() / "text.png";
    ASSERT_TRUE(renderer->screenshot(png, error)) << error;
    const auto [left, right] = brightHalves(png);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 100);
}

} // namespace
} // namespace toad
