// The player's word that progress cannot be saved: shown over the scene while the disk is full,
// gone once a save lands again. Saves land on the writer's thread; each frame here waits for its own.

#include "interface/EngineTexts.h"
#include "platform/render/Renderer.h"
#include "platform/settings/Settings.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace toad {
namespace {

// Plays one scene through three states of the disk, with room, full and with room again, and
// compares the engine's reported save trouble with what a headless renderer put in its draw list.
// Each state runs the same frame: change a value, step, flush, hand the notice to the renderer,
// render. The flush comes before the trouble is read, so the notice drawn belongs to that frame's
// own save.
bool drawsText(const Renderer& renderer, std::string_view text) {
    const auto& texts = renderer.lastDrawList().texts();
    return std::any_of(texts.begin(), texts.end(), [&](const TextItem& item) { return item.text == text; });
}

TEST(SaveNotice, AFullDiskShowsTheNoticeOverTheSceneUntilASaveLands) {
    testing::SmallDisk disk;
    testing::TestEngine t;
    t.loadScene("Main");
    std::string error;
    auto renderer = Renderer::createHeadless(t.engine().log(), error);
    ASSERT_NE(renderer, nullptr) << error;
    const EngineTexts words;
    const auto frameWithNotice = [&] {
        // The count grows by one each frame so that there is a real change to save; a repeated
        // value would leave the flush nothing to write.
        t.settings().setInt("Coins_0", t.settings().getInt("Coins_0") + 1);
        t.step();
        t.engine().flush();
        renderer->setSaveNotice(words.saveNotice(t.settings(), t.engine().saveTrouble()));
        renderer->render(t.scene());
    };

    frameWithNotice();
    EXPECT_EQ(t.engine().saveTrouble(), SaveTrouble::None);
    const std::size_t texts = renderer->lastDrawList().texts().size();

    t.settings().checkpoint();
    t.engine().flush();
    // With the capacity equal to what is used, the next save has no room to grow.
    disk.setCapacity(disk.used());
    frameWithNotice();
    EXPECT_EQ(t.engine().saveTrouble(), SaveTrouble::DiskFull);
    ASSERT_TRUE(drawsText(*renderer, "Progress can't be saved: the disk is full"));
    const auto& canvas = renderer->lastDrawList().canvasItems();
    EXPECT_TRUE(std::all_of(canvas.begin(), canvas.end() - 2, [&](const DrawItem& item) {
        return item.order < canvas.back().order;
    })) << "the notice is drawn over every canvas of the scene";

    disk.setCapacity(disk.used() + 256 * 1024);
    frameWithNotice();
    EXPECT_EQ(t.engine().saveTrouble(), SaveTrouble::None);
    EXPECT_EQ(testing::storedInt(t.dataDir() / "settings.db", "Coins_0"), t.settings().getInt("Coins_0"))
        << "the coins of the frames on the full disk landed";
    EXPECT_EQ(renderer->lastDrawList().texts().size(), texts);
}

} // namespace
} // namespace toad
