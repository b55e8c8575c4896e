// Labels in English or Russian by the stored display language.

#include "interface/TextLocalization.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TestEngine;

// Checks that a label shows its English or Russian text by the stored Language number. A component
// picks the text when it starts and again when Refresh or RefreshAll is called; changing the
// setting alone leaves the label as it was. Tests therefore store a language either before the
// first step, to check the start, or after it, to check a refresh. The label begins as ?, which
// neither language uses.
constexpr const char* kLabelScene = R"({"objects": [
  {"id": "title", "components": [{"type": "Label", "fields": {"text": "?"}},
    {"type": "TextLocalization", "fields": {"EN": "Play", "RU": "Играть"}}]}]})";

// An empty stored value means the setting is absent, as on a first launch, which is not the same
// as a stored 0.
struct StoredLanguage {
    std::optional<int> stored;
    const char* shown;
};

TEST(TextLocalization, ShowsRussianOnlyForLanguageOne) {
    const StoredLanguage cases[] = {
        {std::nullopt, "Play"}, {0, "Play"}, {1, "Играть"}, {2, "Play"}, {-1, "Play"}};
    for (const auto& c : cases) {
        TestEngine t;
        // Skipped for the first case, so the key stays absent until the component starts.
        if (c.stored) {
            t.settings().setInt("Language", *c.stored);
        }
        t.load(kLabelScene);
        t.step();
        // 99 only marks the case with nothing stored in a failure message; no case stores that
        // number.
        EXPECT_EQ(t.component<Label>("title").text, c.shown) << c.stored.value_or(99);
        // A first launch stores English; a stored language is never replaced.
        EXPECT_TRUE(t.settings().has("Language"));
        // With nothing stored, 0 is written. The odd values 2 and -1 show English but stay as they
        // are, so showing a fallback does not overwrite the setting.
        EXPECT_EQ(t.settings().getInt("Language"), c.stored.value_or(0));
    }
}

TEST(TextLocalization, RefreshFollowsASwitchOfTheStoredLanguage) {
    TestEngine t;
    t.load(kLabelScene);
    t.step();
    auto& localization = t.component<TextLocalization>("title");
    t.settings().setInt("Language", 1);
    EXPECT_EQ(t.component<Label>("title").text, "Play"); // until the label is refreshed
    localization.Refresh();
    EXPECT_EQ(t.component<Label>("title").text, "Играть");
    // shownLanguage() gives the language of the text on the label, which can lag behind the
    // setting until a refresh.
    EXPECT_EQ(localization.shownLanguage(), 1);
    t.settings().setInt("Language", 0);
    localization.Refresh();
    EXPECT_EQ(t.component<Label>("title").text, "Play");
}

// The call is made on one component and must reach the others, even one inside a panel that has
// been inactive since loading.
TEST(TextLocalization, RefreshAllSwitchesEveryLabelShownOrHidden) {
    TestEngine t;
    t.load(R"({"objects": [
      {"id": "play", "components": [{"type": "Label"}, {"type": "TextLocalization", "fields": {"EN": "Play", "RU": "Играть"}}]},
      {"id": "panel", "active": false, "children": [{"id": "restart", "components": [{"type": "Label"},
        {"type": "TextLocalization", "fields": {"EN": "Restart", "RU": "Заново"}}]}]}]})");
    t.step();
    t.settings().setInt("Language", 1);
    t.component<TextLocalization>("play").RefreshAll();
    EXPECT_EQ(t.component<Label>("play").text, "Играть");
    // The panel is still hidden here, so this text came from RefreshAll and not from the component
    // starting.
    EXPECT_EQ(t.component<Label>("restart").text, "Заново");
    t.object("panel").setActive(true);
    // The component under the panel gets its first active frame now; that must not bring back the
    // English text.
    t.step();
    EXPECT_EQ(t.component<Label>("restart").text, "Заново");
}

TEST(TextLocalization, AnObjectWithoutALabelIsAFaultOfTheSceneData) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "bare", "components": [{"type": "TextLocalization",
      "fields": {"EN": "Play", "RU": "Играть"}}]}]})");
    t.step(); // showing a text with nowhere to put it does no harm
    std::vector<std::string> faults;
    t.component<TextLocalization>("bare").reportSceneFaults(faults);
    // Exactly one entry: the missing Label is reported once, and the two filled-in texts add no
    // fault.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("'bare'"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("no Label"), std::string::npos) << faults[0];
}

} // namespace
} // namespace toad
