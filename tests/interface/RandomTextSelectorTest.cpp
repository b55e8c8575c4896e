// A label showing a fixed text, a stored string or a random pick from a list.

#include "interface/RandomTextSelector.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// Checks which text a label gets from the selector beside it and when a change becomes visible.
// Loading and one step make the selector write its first text. After that ChangeText with an empty
// string chooses again from the current fields and settings, while ChangeText with a key also
// switches the selector to that stored string. A setting that the first text depends on has to be
// stored before load().
class RandomTextSelectorTest : public ::testing::Test {
  protected:
    // Takes the inside of the selector's JSON object without its braces, so several fields need
    // their own commas. The label starts as ? to tell a text written at start from one never
    // touched.
    void load(const std::string& fields) {
        t.load(R"({"objects": [{"id": "tagline", "components": [{"type": "Label", "fields": {"text": "?"}},
          {"type": "RandomTextSelector", "fields": {)" +
               fields + "}}]}]}");
        t.step();
    }
    RandomTextSelector& selector() { return t.component<RandomTextSelector>("tagline"); }
    std::string shown() { return t.component<Label>("tagline").text; }
    TestEngine t;
};

// The suite name has to differ from the fixture's: GoogleTest fails a suite that mixes TEST and
// TEST_F.
TEST(RandomTextSelector, ConstWinsOverStoredStringWhichWinsOverTheList) {
    struct Case {
        bool useConst;
        bool useVar;
        const char* shown;
    };
    // The first row sets both flags and so shows that const wins; the last sets neither and falls
    // to the one-entry list, which makes the random pick certain.
    const Case cases[] = {
        {true, true, "Fixed"}, {true, false, "Fixed"}, {false, true, "Lork"}, {false, false, "Only"}};
    for (const auto& c : cases) {
        TestEngine engine;
        // Stored before the load because the step below already writes the text.
        engine.settings().setString("TargetCity", "Lork");
        engine.load(std::string(R"({"objects": [{"id": "tagline", "components": [{"type": "Label"},
          {"type": "RandomTextSelector", "fields": {"CONST_VAL": "Fixed", "varVal": "TargetCity",
           "variations": ["Only"], "useConst": )") +
                    (c.useConst ? "true" : "false") + R"(, "useVar": )" + (c.useVar ? "true" : "false") +
                    "}}]}]}");
        engine.step();
        EXPECT_EQ(engine.component<Label>("tagline").text, c.shown) << c.useConst << c.useVar;
    }
}

// With Da stored under CurrentCity, the first call shows the key CurrentCity and sets useVar and
// varVal; the next, empty call reads the setting and shows Da. A later change of the setting also
// waits for such a call.
TEST_F(RandomTextSelectorTest, AKeyShowsItselfAtOnceAndItsStoredStringFromTheNextChange) {
    load(R"("variations": ["Ride on"])");
    t.settings().setString("CurrentCity", "Da");
    selector().ChangeText("CurrentCity");
    EXPECT_EQ(shown(), "CurrentCity");
    EXPECT_TRUE(selector().useVar);
    EXPECT_EQ(selector().varVal, "CurrentCity");
    selector().ChangeText("");
    EXPECT_EQ(shown(), "Da");
    t.settings().setString("CurrentCity", "Lork");
    selector().ChangeText("");
    EXPECT_EQ(shown(), "Lork");
    selector().ChangeText("Nowhere"); // an absent key reads as empty
    selector().ChangeText("");
    EXPECT_EQ(shown(), "");
}

TEST_F(RandomTextSelectorTest, SetToConstShowsFromTheNextChange) {
    load(R"("variations": ["Ride on"])");
    // Changes only what the next choice will be; the label keeps the list's text until ChangeText
    // runs.
    selector().SetToConst("Fixed");
    EXPECT_EQ(shown(), "Ride on");
    selector().ChangeText("");
    EXPECT_EQ(shown(), "Fixed");
}

TEST_F(RandomTextSelectorTest, PicksEveryVariationAndRemembersWhich) {
    load(R"("variations": ["a", "b", "c", "d", "e"])");
    std::set<std::string> seen;
    // With even draws, the chance that 200 picks miss one of the five is far below one in a
    // billion, so a failure points to the picking and not to luck.
    for (int i = 0; i < 200; ++i) {
        selector().ChangeText("");
        // at() throws for an index outside the list, and a negative usedVariation turns into a
        // huge index, so a bad value fails here too.
        EXPECT_EQ(shown(), selector().variations.at(static_cast<std::size_t>(selector().usedVariation)));
        seen.insert(shown());
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(RandomTextSelectorTest, RussianShowsTheRussianFormOfThePickWhereThereIsOne) {
    t.settings().setInt("Language", 1);
    // The Russian list is shorter on purpose: pick 0 has a Russian form, while pick 1 has none and
    // falls back to the English "two".
    load(R"("variations": ["one", "two"], "variationsRU": ["один"])");
    for (int i = 0; i < 50; ++i) {
        selector().ChangeText("");
        EXPECT_EQ(shown(), selector().usedVariation == 0 ? "один" : "two");
    }
    // No reload follows, so this also shows that the language is read again at each change; 2
    // counts as English.
    t.settings().setInt("Language", 2);
    selector().ChangeText("");
    EXPECT_EQ(shown(), selector().usedVariation == 0 ? "one" : "two");
}

TEST_F(RandomTextSelectorTest, AnEmptyListShowsNothingAndWarnsOnce) {
    load(R"("variations": [])");
    // The second pick from the empty list, after the one at start; the two together must log a
    // single warning.
    selector().ChangeText("");
    EXPECT_EQ(shown(), "");
    std::size_t warnings = 0;
    for (const auto& line : t.logLines()) {
        warnings += line.find("no variations to pick from") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
    std::vector<std::string> faults;
    selector().reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("'tagline': RandomTextSelector has no variations"), std::string::npos)
        << faults[0];
}

} // namespace
} // namespace toad
