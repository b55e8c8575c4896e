// Dialogues: sequences one after another, choices, event lines, the typewriter, the panels and
// the close-up camera, both languages, and content that points past what the dialogue has.

#include "encounters/Dialog.h"
#include "encounters/DialogCore.h"
#include "encounters/TextAnimation.h"
#include "interface/AudioManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/VirtualCamera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

// A runner with its panels and labels, and one character whose sequences are given. Its events
// count on the counters e0, e1 and e2; the runner's start and end count on started and ended.
std::string dialogScene(const std::string& sequences) {
    // Each of these objects ends with a comma, so it can stand only ahead of another object in the
    // list; "skip" follows the last of them.
    auto counter = [](const std::string& id) {
        return R"({"id": ")" + id + R"(", "components": [{"type": "Counter"}]},)";
    };
    // An event list with a single call in it. The same shape serves the runner's onStart and onEnd
    // and the entries of the character's Events, where the position in the array is the number an
    // event line names: "#2" reaches e2.
    auto count = [](const std::string& id) {
        return R"([{"target": "@)" + id + R"(", "component": "Counter", "op": "Count"}])";
    };
    // The starting values make a change visible: the camera waits at priority -9999, and the toad
    // at (0, 5) is away from the spot at (40, 2), so equal positions later prove that the dialogue
    // moved it. The sequences go in as raw JSON, separated by commas.
    return R"({"objects": [)" + counter("e0") + counter("e1") + counter("e2") + counter("started") +
           counter("ended") + R"(
      {"id": "skip", "active": false},
      {"id": "speech", "children": [{"id": "line", "components": [{"type": "Label"}, {"type": "TextAnimation"}]}]},
      {"id": "choice", "children": [
        {"id": "first", "components": [{"type": "Label"}, {"type": "TextAnimation"}]},
        {"id": "second", "components": [{"type": "Label"}, {"type": "TextAnimation"}]}]},
      {"id": "core", "components": [{"type": "DialogCore", "fields": {"text": "@line/Label", "text1": "@first/Label",
        "text2": "@second/Label", "regularGM": "@speech", "sequenceGM": "@choice", "skipControl": "@skip", "onStart": )" +
           count("started") + R"(, "onEnd": )" + count("ended") + R"(}}]},
      {"id": "cam", "components": [{"type": "VirtualCamera", "fields": {"priority": -9999}}]},
      {"id": "toad", "position": [0, 5]},
      {"id": "spot", "position": [40, 2], "rotation": 15},
      {"id": "npc", "name": "Trader", "components": [{"type": "Dialog", "fields": {"cam": "@cam/VirtualCamera",
        "stayPos": "@spot", "target": "@toad", "Events": [)" +
           count("e0") + "," + count("e1") + "," + count("e2") + R"(], "sequences": [)" + sequences +
           "]}}]}]}";
}

// Hello, then a choice: Trade (two lines) or Leave (one line).
constexpr const char* kChoice = R"(
    {"replicas": ["Hello", "Want a deal?"], "replicasRU": ["Привет", "Сделка?"], "firstSequence": 1, "secondSequence": 2},
    {"replicas": ["Trade", "Here are my wares", "Come again"], "replicasRU": ["Торговать", "Вот мой товар", "Заходи ещё"]},
    {"replicas": ["Leave", "Safe travels"], "replicasRU": ["Уйти", "Счастливого пути"]})";

// One engine serves all loads of a test. A load rebuilds the scene, so the counters start from
// zero again, while stored settings stay; the tests on heard dialogues and on the language depend
// on that.
class DialogTest : public ::testing::Test {
  protected:
    void load(const std::string& sequences) {
        t.load(dialogScene(sequences));
        t.step();
    }
    DialogCore& core() { return t.component<DialogCore>("core"); }
    void start() { t.component<Dialog>("npc").StartDialog(); }
    // What the speech panel says once its typewriter is done.
    std::string shown(const std::string& label = "line") {
        // Read right after DisplayNext, the label could hold only part of its line, so time runs
        // first. Each call therefore moves the whole scene on by a second, with any key that is
        // held down at that moment.
        t.stepSeconds(1);
        return t.component<Label>(label).text;
    }
    bool speaking() { return t.object("speech").activeSelf(); }
    bool choosing() { return t.object("choice").activeSelf(); }
    int count(const std::string& id) { return t.component<Counter>(id).count; }
    int camPriority() { return t.component<VirtualCamera>("cam").priority; }
    TestEngine t;
};

TEST_F(DialogTest, TheSceneStartsWithBothPanelsHiddenAndNoEnd) {
    load(kChoice);
    EXPECT_FALSE(speaking());
    EXPECT_FALSE(choosing());
    EXPECT_EQ(count("ended"), 0);
}

TEST_F(DialogTest, AChoiceShowsBothCaptionsAndGoesOnFromLineOneOfThePick) {
    // Both passes share the engine, so the second one plays a dialogue that has been heard before.
    // The counts of 1 still hold because the load brings new counters.
    for (const bool pickFirst : {true, false}) {
        SCOPED_TRACE(pickFirst);
        load(kChoice);
        start();
        EXPECT_EQ(count("started"), 1);
        EXPECT_EQ(camPriority(), 9999);
        EXPECT_EQ(t.object("toad").position(), t.object("spot").position()) << "the toad stands at its place";
        EXPECT_EQ(shown(), "Hello");
        core().DisplayNext();
        EXPECT_EQ(shown(), "Want a deal?");
        core().DisplayNext();
        EXPECT_TRUE(choosing());
        EXPECT_FALSE(speaking());
        EXPECT_EQ(shown("first"), "Trade");
        EXPECT_EQ(shown("second"), "Leave");
        // Sequence 0 names 1 and 2 as its branches. Trade has two lines left after its caption and
        // Leave has one, which is why only the first pick needs the extra DisplayNext below.
        pickFirst ? core().SelectFirst() : core().SelectSecond();
        EXPECT_TRUE(speaking());
        EXPECT_EQ(shown(), pickFirst ? "Here are my wares" : "Safe travels")
            << "line 1: line 0 was the caption";
        if (pickFirst) {
            core().DisplayNext();
            EXPECT_EQ(shown(), "Come again");
        }
        EXPECT_EQ(count("ended"), 0);
        core().DisplayNext();
        EXPECT_FALSE(speaking());
        EXPECT_FALSE(choosing());
        EXPECT_EQ(count("ended"), 1);
        EXPECT_EQ(camPriority(), -9999);
    }
}

TEST_F(DialogTest, SequencesRunOnAndEmptyOnesAreSkipped) {
    // Sequence 0 leads to 1, which has no lines and leads to 2. A single DisplayNext after "one"
    // must pass through the empty sequence and land on "three", with activeSequence at 2. The last
    // sequence names no successor, so the next call ends the dialogue.
    load(R"({"replicas": ["one"], "firstSequence": 1}, {"replicas": [], "firstSequence": 2},
            {"replicas": ["three"]})");
    start();
    EXPECT_EQ(shown(), "one");
    core().DisplayNext();
    EXPECT_EQ(shown(), "three");
    EXPECT_EQ(core().activeSequence, 2);
    core().DisplayNext();
    EXPECT_EQ(count("ended"), 1);
}

TEST_F(DialogTest, AnEmptyDialogueStartsAndEndsAtOnceWithTheCameraSentAway) {
    // No frame passes between the start and the checks, so StartDialog itself must raise both
    // events and bring the camera's priority back down before it returns.
    load(R"({"replicas": []})");
    start();
    EXPECT_EQ(count("started"), 1);
    EXPECT_EQ(count("ended"), 1);
    EXPECT_EQ(camPriority(), -9999) << "the close-up does not stay";
    EXPECT_FALSE(speaking());
}

TEST_F(DialogTest, EventLinesFireAndAreNeverShown) {
    // The mark need not open the line: "words #1" fires event 1 and its words stay off the panel.
    // The order 2, 1, 0 shows that the number in the line picks the event, not its place among the
    // lines.
    load(R"({"replicas": ["before", "#2", "words #1", "#0", "after", "#1"]})");
    start();
    EXPECT_EQ(shown(), "before");
    core().DisplayNext();
    EXPECT_EQ(count("e2"), 1);
    EXPECT_EQ(count("e1"), 1) << "events in a row fire in the same call";
    EXPECT_EQ(count("e0"), 1);
    EXPECT_EQ(shown(), "after");
    EXPECT_EQ(count("ended"), 0);
    // The only line left is "#1", so this call fires e1 for the second time and, with nothing left
    // to show, ends the dialogue instead of leaving an empty panel.
    core().DisplayNext();
    EXPECT_EQ(count("e1"), 2);
    EXPECT_EQ(count("ended"), 1) << "an event line as the last line ends the sequence";
}

TEST_F(DialogTest, ContentThatPointsPastTheDialogueEndsItWithALogLine) {
    struct Case {
        const char* what;
        std::string sequences;
        int taps; // DisplayNext calls before the fault
        bool pickFirst;
    };
    const Case cases[] = {
        {"a sequence past the end", R"({"replicas": ["a"], "firstSequence": 5})", 1, false},
        {"an event past the end", R"({"replicas": ["a", "#7"]})", 1, false},
        {"an event that is no number", R"({"replicas": ["a", "#x"]})", 1, false},
        {"a choice branch with only its caption",
         R"({"replicas": ["a"], "firstSequence": 1, "secondSequence": 2}, {"replicas": ["only"]},
            {"replicas": ["b", "c"]})",
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.sequences);
        start();
        // Loading writes a summary of the dialogue to the log, and that names Trader as well.
        // Clearing here leaves only what the taps and the pick write.
        t.clearLog();
        for (int i = 0; i < c.taps; ++i) {
            core().DisplayNext();
        }
        if (c.pickFirst) {
            core().SelectFirst();
        }
        EXPECT_TRUE(t.logged("The dialogue of Trader"));
        EXPECT_EQ(count("ended"), 1) << "the toad may ride on";
        EXPECT_FALSE(speaking());
        EXPECT_FALSE(choosing());
    }
}

TEST_F(DialogTest, TheSceneCheckerNamesWhatPointsPastTheDialogue) {
    // Two sequences and three events are the limits here: sequence 4 and event 3 lie outside them,
    // since events count from 0 to 2. Sequence 1 exists but has only a caption, and the Russian
    // list has four lines against three.
    load(R"({"replicas": ["a", "#3", "#x"], "replicasRU": ["а", "#3", "#x", "лишняя"], "firstSequence": 1,
             "secondSequence": 4}, {"replicas": ["caption only"]})");
    std::vector<std::string> faults;
    t.component<Dialog>("npc").reportSceneFaults(faults);
    // Looks for a fragment in any of the reports, so the tests depend neither on their order nor
    // on the rest of their wording.
    auto names = [&](const std::string& fragment) {
        for (const std::string& f : faults) {
            if (f.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(names("sequence 0 firstSequence 1 is a choice branch")) << "a branch without a line";
    EXPECT_TRUE(names("sequence 0 secondSequence 4 points past the 2 sequences"));
    EXPECT_TRUE(names("line 1 \"#3\" fires no event of the 3"));
    EXPECT_TRUE(names("line 2 \"#x\""));
    EXPECT_TRUE(names("more Russian lines"));
    // Exactly one report for each of the five faults. The "#3" and "#x" repeated in the Russian
    // lines must not be reported a second time.
    EXPECT_EQ(faults.size(), 5u);

    faults.clear();
    load(kChoice);
    t.component<Dialog>("npc").reportSceneFaults(faults);
    EXPECT_TRUE(faults.empty());
}

// A key moves the line on like the panel's control, once per press, and neither picks a choice
// nor throws away the line that appears with the press that reached the character.
TEST_F(DialogTest, SpaceAndEnterMoveALineOn) {
    for (const char* key : {"Space", "Return", "Keypad Enter"}) {
        SCOPED_TRACE(key);
        load(kChoice);
        start();
        // The key goes down after StartDialog but before any frame has run, as it does when the
        // same press started the dialogue. That press must not count as a request for the next
        // line.
        t.keyDown(key);
        t.step();
        EXPECT_EQ(shown(), "Hello") << "the key held as the dialogue started";
        t.keyUp(key);
        t.keyDown(key);
        // The key stays down for these three frames and for the second that shown() runs, yet only
        // one line may pass. If holding counted as pressing, the dialogue would already be at its
        // choice.
        t.step(3);
        EXPECT_EQ(shown(), "Want a deal?") << "one line a press, however long it is held";
        t.keyUp(key);
        t.keyDown(key);
        t.step();
        t.keyUp(key);
        EXPECT_TRUE(choosing());
        // With the choice open, a further press must neither pick a branch nor end the dialogue;
        // only SelectFirst or SelectSecond may go on.
        t.keyDown(key);
        t.step();
        t.keyUp(key);
        EXPECT_TRUE(choosing()) << "a choice waits for its pick";
        EXPECT_EQ(count("ended"), 0);
    }
}

TEST_F(DialogTest, ADialogueHeardBeforeOffersSkipToTheNextChoiceOrTheEnd) {
    // Each part has a job: "#0" stands among the lines a skip passes over, the choice is where the
    // skip has to stop, and "#1" tells whether the picked branch still gives what it holds.
    const std::string sequences = R"(
        {"replicas": ["Hello", "#0", "Here, coins", "Pick one"], "firstSequence": 1, "secondSequence": 2},
        {"replicas": ["Stay", "#1", "Bye"]}, {"replicas": ["Go", "Bye"]})";
    load(sequences);
    start();
    EXPECT_FALSE(t.object("skip").activeSelf()) << "the first time, every line is read";
    core().Skip();
    EXPECT_EQ(shown(), "Hello") << "nor can it be skipped";
    core().DisplayNext();
    core().DisplayNext();
    core().SelectSecond();
    core().DisplayNext();
    ASSERT_EQ(count("ended"), 1);

    // The second load keeps the stored mark that this dialogue was heard but brings new counters.
    // The counts below therefore belong to this run alone, and e0 at 1 cannot come from the first
    // reading.
    load(sequences);
    start();
    EXPECT_TRUE(t.object("skip").activeSelf());
    core().Skip();
    EXPECT_TRUE(choosing()) << "the choice is the player's";
    EXPECT_EQ(count("e0"), 1) << "what the skipped lines give is given";
    core().SelectFirst();
    core().Skip();
    EXPECT_EQ(count("e1"), 1);
    EXPECT_EQ(count("ended"), 1);
    EXPECT_FALSE(speaking());
}

TEST_F(DialogTest, SkipStopsInADialogueThatNeverEnds) {
    // The mark is stored under the name of the character's object, "Trader", not under its id
    // "npc". Writing it by hand spares a first reading, which could not reach an end in this
    // dialogue.
    t.settings().setInt("Heard:Trader", 1);
    // Sequence 0 leads back to itself, so a skip that looks for a choice or an end finds neither.
    // It has to give up by itself; otherwise this test would hang instead of failing.
    load(R"({"replicas": ["again"], "firstSequence": 0})");
    start();
    core().Skip();
    EXPECT_TRUE(speaking()) << "still on its line, and the game goes on";
}

TEST_F(DialogTest, LinesShowInTheStoredLanguage) {
    t.settings().setInt("Language", 1);
    load(kChoice);
    start();
    EXPECT_EQ(shown(), "Привет");
    core().DisplayNext();
    core().DisplayNext();
    EXPECT_EQ(shown("first"), "Торговать");
    EXPECT_TRUE(t.logged("    Hello\n")) << "the log keeps the English summary";
}

TEST_F(DialogTest, TheLogSummaryListsEverySequence) {
    // The last row of each block gives the first and second successor. Sequence 0 sets only the
    // first, hence "1 / -1"; sequence 1 sets none, and -1 stands for no successor.
    load(R"({"replicas": ["a", "b"], "firstSequence": 1}, {"replicas": ["c"]})");
    EXPECT_TRUE(t.logged("Trader: \n  0 ----\n    a\n    b\n      1 / -1\n  1 ----\n    c\n      -1 / -1\n"));
}

TEST(TextAnimationTest, TheTypewriterRevealsAtItsPaceAndStopsPastTheEnd) {
    TestEngine t;
    t.load(
        R"({"objects": [{"id": "label", "components": [{"type": "Label", "fields": {"text": "Starting text"}},
        {"type": "TextAnimation"}]}]})");
    t.step(); // starts typing its own text at 0.005 s a character
    t.step(); // 2 frames of 1/60 s: 6.7 characters
    // The 6.7 characters count as seven, so a letter appears as soon as its time begins, while
    // exactly five intervals below show five letters.
    EXPECT_EQ(t.component<Label>("label").text, "Startin");
    TextAnimation& typewriter = t.component<TextAnimation>("label");
    // Starting again drops the old text and its elapsed time: 0.1 s at 0.02 s a character gives
    // the first five letters of the new one.
    typewriter.StartAnimation("ten chars!", 0.02f);
    t.step(1, 0.1f);
    EXPECT_EQ(t.component<Label>("label").text, "ten c");
    t.step(1, 0.1f); // 0.2 s: all ten shown, the count is not past the end yet
    EXPECT_EQ(t.component<Label>("label").text, "ten chars!");
    EXPECT_TRUE(typewriter.anim);
    // This brings the time to 0.22 s, eleven characters for a text of ten. Only now is the count
    // past the end, so anim drops one step after the full text appeared.
    t.step(1, 0.02f);
    EXPECT_FALSE(typewriter.anim);
    typewriter.StartAnimation("Привет", 0.02f);
    t.step(1, 0.06f);
    EXPECT_EQ(t.component<Label>("label").text, "При") << "a Cyrillic letter is one character";
}

TEST(TextAnimationTest, TheTypingSoundIsLookedUpAndSkippedWithOneLogLine) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "label", "components": [{"type": "Label"}, {"type": "TextAnimation"}]}]})");
    t.step();
    // Sixty letters at 0.01 s take 0.6 s, well within the second below. A sound falls due at
    // letters 15, 30, 45 and 60.
    t.component<TextAnimation>("label").StartAnimation(std::string(60, 'a'), 0.01f);
    t.stepSeconds(1);
    int missing = 0;
    for (const std::string& line : t.logLines()) {
        missing += line == "Didnt find sound";
    }
    EXPECT_EQ(missing, 1) << "four sounds fell due, one line says none plays";
}

TEST(TextAnimationTest, EveryFifteenthLetterPlaysTheTypingSoundThroughTheGamesPlayer) {
    // The instance is static and outlasts a test's engine, so it is cleared before this scene
    // creates its own manager, and again at the end so that none is left to the next test.
    AudioManager::m_instance.reset();
    TestEngine t;
    t.load(R"({"objects": [
      {"id": "audio", "components": [{"type": "AudioManager", "fields": {
        "m_sfxList": [{"m_name": "DefaultCharSound", "m_audioClip": "char.wav"}]}}]},
      {"id": "label", "components": [{"type": "Label"}, {"type": "TextAnimation"}]}]})");
    t.step();
    SoundSource& click = *AudioManager::m_instance->m_sfxList[0].m_audioSource;
    t.component<TextAnimation>("label").StartAnimation(std::string(40, 'a'), 0.01f);
    // The frame length equals the time per letter, so each step types exactly one letter and the
    // step count is the letter count. Forty letters keep the typewriter running past the
    // thirtieth.
    t.step(14, 0.01f);
    EXPECT_FALSE(click.isPlaying()) << "fourteen letters, no sound yet";
    t.step(1, 0.01f);
    EXPECT_TRUE(click.isPlaying()) << "the fifteenth letter";
    t.step(14, 0.01f);
    EXPECT_FALSE(click.isPlaying()) << "the short click is over before the next one falls due";
    t.step(1, 0.01f);
    EXPECT_TRUE(click.isPlaying()) << "the thirtieth letter";
    EXPECT_FALSE(t.logged("Didnt find sound"));
    AudioManager::m_instance.reset();
}

} // namespace
} // namespace toad
