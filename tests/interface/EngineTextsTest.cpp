#include "interface/EngineTexts.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace toad {
namespace {

// What the engine shows by itself follows the language the player chose on the menu, as the
// game's labels do: Russian only for a stored 1.
TEST(EngineTexts, TheNoticesReadInTheStoredLanguage) {
    const EngineTexts texts;
    const struct {
        std::optional<int> language;
        const char* paused;
        const char* diskFull;
    } cases[] = {{std::nullopt, "Paused", "Progress can't be saved: the disk is full"},
                 {1, "Пауза", "Прогресс не сохраняется: диск заполнен"},
                 {0, "Paused", "Progress can't be saved: the disk is full"},
                 {7, "Paused", "Progress can't be saved: the disk is full"}};
    for (const auto& c : cases) {
        testing::TestEngine t;
        if (c.language) {
            t.settings().setInt("Language", *c.language);
        }
        const Settings& settings = t.settings();
        EXPECT_EQ(texts.pausedNotice(settings), c.paused) << "Language " << c.language.value_or(-1);
        EXPECT_EQ(texts.saveNotice(settings, SaveTrouble::DiskFull), c.diskFull);
        EXPECT_EQ(texts.saveNotice(settings, SaveTrouble::None), "") << "nothing while saves work";
    }
}

} // namespace
} // namespace toad
