#include "platform/app/FocusPause.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

// The pause notice follows the language the player chose on the menu, as the game's labels do.
TEST(FocusPause, TheNoticeReadsInTheStoredLanguage) {
    testing::TestEngine t;
    EXPECT_EQ(std::string(FocusPause::notice(t.settings())), "Paused") << "a fresh install";
    const struct {
        int language;
        const char* notice;
    } cases[] = {{1, "Пауза"}, {0, "Paused"}, {7, "Paused"}};
    for (const auto& c : cases) {
        t.settings().setInt("Language", c.language);
        EXPECT_EQ(std::string(FocusPause::notice(t.settings())), c.notice) << "Language " << c.language;
    }
}

} // namespace
} // namespace toad
