// Runs that meet the dunes' characters, the altar and both bosses in the real Main scene. A
// player bot taps through the dialogues as they come and picks choices by a plan; the taps it
// made are written as an input file and played again through the real executable, headless,
// which must leave the same stored progress behind.

#include "encounters/Boss.h"
#include "encounters/Dialog.h"
#include "encounters/DialogCore.h"
#include "encounters/NPCInfo.h"
#include "encounters/NPCManager.h"
#include "encounters/Rocket.h"
#include "encounters/TextAnimation.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "run/TileInfo.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TempFolder;
using testing::TestEngine;

constexpr int kPlayFrame = 5;
constexpr int kTapGap = 12; // frames between the bot's taps, so each line can be read

// Which way the bot goes at the n-th choice (from 0) of the character named.
using Plan = std::function<bool(const std::string& character, int choice)>;

class EncounterBot {
  public:
    EncounterBot(TestEngine& t, Plan plan) : m_t(t), m_plan(std::move(plan)) {}

    // One frame as the executable plays it: input, then the frame.
    void frame() {
        Engine& engine = m_t.engine();
        engine.input().beginFrame();
        if (!m_releasing.empty()) {
            control(m_releasing)->getComponent<Button>()->release();
            m_releasing.clear();
        } else if (const std::string tap = nextTap(); !tap.empty()) {
            control(tap)->getComponent<Button>()->press();
            m_script += std::to_string(m_frame) + " tap " + tap + "\n";
            m_releasing = tap;
            m_lastTap = m_frame;
        }
        engine.frame(testing::TestEngine::kFrame);
        ++m_frame;
    }
    void play(
        int frames, const std::function<void()>& watch = [] {}) {
        for (int i = 0; i < frames; ++i) {
            frame();
            watch();
        }
    }
    const std::string& script() const { return m_script; }
    int frames() const { return m_frame; }
    std::map<std::string, int> choices; // made, by character

  private:
    Object* control(const std::string& name) const { return m_t.scene().findByName(name); }
    bool shown(const char* name) const {
        const Object* o = control(name);
        return o != nullptr && o->activeInHierarchy();
    }
    bool typing(const char* label) const {
        const Object* o = m_t.scene().findById(label);
        return o != nullptr && o->getComponent<TextAnimation>()->anim;
    }
    std::string nextTap() {
        if (m_frame == kPlayFrame) {
            return "PlayButton";
        }
        if (m_frame - m_lastTap < kTapGap) {
            return {};
        }
        if (shown("DialogNextButton") && !typing("dialogText")) {
            return "DialogNextButton";
        }
        if (shown("ChoiceFirstButton") && !typing("choiceFirstText") && !typing("choiceSecondText")) {
            const std::string who = m_t.component<DialogCore>("dialogue").npc->object().name();
            return m_plan(who, choices[who]++) ? "ChoiceFirstButton" : "ChoiceSecondButton";
        }
        return {};
    }

    TestEngine& m_t;
    Plan m_plan;
    std::string m_script;
    std::string m_releasing;
    int m_frame = 0;
    int m_lastTap = -1000;
};

// The same taps through the real executable, with its own data folder.
int replayed(const std::filesystem::path& data, int seed, int frames, const std::string& script,
             const std::string& key) {
    TempFolder dir;
    std::ofstream(dir.path() / "input.txt") << script;
    const auto run =
        testing::runToad({"--headless", "--frames", std::to_string(frames), "--seed", std::to_string(seed),
                          "--data-dir", data.string(), "--input", (dir.path() / "input.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return testing::storedInt(data / "settings.db", key, 0);
}

// A player who has seen the wind hint (it would pause the ride for a tap the bot does not make),
// on a journey long enough that no run reaches the city and leaves for the map.
void seasoned(TestEngine& t, int qrertonDF = 0, int legsRidden = 0) {
    t.settings().setInt("tutorial_wind", 1);
    t.settings().setInt("DistanceToTargetCity", 100000);
    t.settings().setInt("QrertonDF", qrertonDF);
    t.settings().setInt("LegsRidden", legsRidden);
}

// Looks at the boss while the toad stands before it for the approach: the camera must show it.
class ApproachView {
  public:
    explicit ApproachView(TestEngine& t) : m_t(t) {}
    void frame(const Ref<Boss>& boss) {
        const ZhabaController& zh = m_t.component<ZhabaController>("toad");
        const bool standing = boss && zh.isGod && zh.doConstVelosity && zh.constVelosity == 0;
        m_standingFrames = standing ? m_standingFrames + 1 : 0;
        if (m_standingFrames == kSettledFrames) {
            const Camera* camera = Camera::current(m_t.scene());
            const Vec3 at = boss->object().position();
            looked = true;
            seen = camera != nullptr && camera->viewBounds().contains({at.x, at.y});
        }
    }
    bool looked = false;
    bool seen = false;

  private:
    // Two of the approach's three seconds: the camera has had time to settle.
    static constexpr int kSettledFrames = 120;
    TestEngine& m_t;
    int m_standingFrames = 0;
};

const Plan kRideOn = [](const std::string&, int) { return false; };

// The generated dunes decide who a run meets, so each test rides the seeds in turn until a run
// shows what it is after; every run on the way must still keep the rules the test checks.
constexpr int kSeedsToTry = 16;
int firstSeedWhere(const std::function<bool(int seed)>& run) {
    for (int seed = 1; seed <= kSeedsToTry; ++seed) {
        if (run(seed)) {
            return seed;
        }
    }
    return 0;
}

// A data folder holding the seasoned player's settings, for the executable to replay in.
void storeSeasoned(const std::filesystem::path& data, int seed, int qrertonDF = 0, int legsRidden = 0) {
    TestEngine store(static_cast<std::uint32_t>(seed), data);
    seasoned(store, qrertonDF, legsRidden);
    store.loadScene("Main");
    store.step();
}

TEST(EncountersPlaythrough, TheTradersChoiceLeadsToEitherBranchInTwoRuns) {
    // The trader's lines, as the speech panel showed them, in a run that takes the branch asked.
    const auto traderLines = [](int seed, bool first, int& choicesMade) {
        TestEngine t(static_cast<std::uint32_t>(seed));
        seasoned(t);
        t.loadScene("Main");
        EncounterBot bot(t,
                         [&](const std::string& who, int) { return who == "Sand Trader" ? first : false; });
        std::vector<std::string> lines;
        bot.play(3600, [&] {
            const DialogCore& core = t.component<DialogCore>("dialogue");
            const std::string& line = t.component<TextAnimation>("dialogText").fullText();
            if (core.npc && core.npc->object().name() == "Sand Trader" &&
                t.object("speechPanel").activeSelf() && (lines.empty() || lines.back() != line)) {
                lines.push_back(line);
            }
        });
        choicesMade = bot.choices["Sand Trader"];
        EXPECT_TRUE(t.component<ZhabaController>("toad").isPlaying) << "the toad rode on after the talk";
        return lines;
    };
    std::vector<std::string> firstRun;
    const int seed = firstSeedWhere([&](int s) {
        int choices = 0;
        firstRun = traderLines(s, true, choices);
        return choices == 1;
    });
    ASSERT_NE(seed, 0) << "no run met the trader";
    int choices = 0;
    const std::vector<std::string> secondRun = traderLines(seed, false, choices);
    ASSERT_EQ(choices, 1) << "the second run met the trader too";
    ASSERT_GE(firstRun.size(), 5u);
    ASSERT_GE(secondRun.size(), 5u);
    EXPECT_EQ(firstRun[0], "Sand trader: Greetings, rider of the dunes!");
    EXPECT_EQ(firstRun[0], secondRun[0]);
    EXPECT_EQ(firstRun[3], "They say a talking box blocks the road out of Da.");
    EXPECT_EQ(secondRun[3], "Here, a sip of cactus water, on the house.");
}

TEST(EncountersPlaythrough, ThreePrayersAtTheAltarEarnItsStampShownOnTheBoard) {
    std::string script;
    int frames = 0;
    const int seed = firstSeedWhere([&](int s) {
        TestEngine t(static_cast<std::uint32_t>(s));
        seasoned(t);
        t.loadScene("Main");
        EncounterBot bot(t, [](const std::string& who, int choice) { return who == "Altar" && choice < 3; });
        bool congratulated = false;
        bot.play(4800, [&] {
            const DialogCore& core = t.component<DialogCore>("dialogue");
            congratulated = congratulated || (core.npc && core.npc->object().name() == "Altar" &&
                                              t.component<TextAnimation>("dialogText").fullText() ==
                                                  "Congratulations! You got the God's of the space stamp!");
        });
        if (bot.choices["Altar"] == 0) {
            EXPECT_EQ(t.settings().getInt("SGod"), 0) << "no stamp without prayers";
            return false;
        }
        EXPECT_EQ(bot.choices["Altar"], 4) << "three prayers, then the bot rode on";
        EXPECT_EQ(t.settings().getInt("PrayTimes"), 3);
        EXPECT_EQ(t.settings().getInt("SGod"), 1);
        EXPECT_TRUE(congratulated) << "the third prayer's result in the speech panel";
        script = bot.script();
        frames = bot.frames();
        return true;
    });
    ASSERT_NE(seed, 0) << "no run met the altar";

    TempFolder replayData;
    storeSeasoned(replayData.path(), seed);
    EXPECT_EQ(replayed(replayData.path(), seed, frames, script, "SGod"), 1) << "the executable, headless";
    EXPECT_EQ(testing::storedInt(replayData.path() / "settings.db", "PrayTimes"), 3);

    TestEngine menu(static_cast<std::uint32_t>(seed), replayData.path());
    menu.loadScene("Main");
    menu.step();
    EXPECT_EQ(menu.component<Image>("stampGod").color, (Color{1, 1, 1, 1})) << "lit on the stamp board";
    EXPECT_LT(menu.component<Image>("stampBox").color.a, 1.0f);
}

constexpr int kBoxCrawlFrames = 4800;
// The box waits for a player who has ridden a journey to its end.
constexpr int kBoxJourneys = 1;

TEST(EncountersPlaythrough, TheBoxCapsTheTopSpeedAndPaysOnceForTheWin) {
    std::string script;
    int frames = 0;
    const int seed = firstSeedWhere([&](int s) {
        TestEngine t(static_cast<std::uint32_t>(s));
        seasoned(t, 0, kBoxJourneys);
        t.loadScene("Main");
        EncounterBot bot(t, kRideOn);
        ZhabaController& zh = t.component<ZhabaController>("toad");
        const CoinCollector& wallet = t.component<CoinCollector>("toad");
        bool met = false;
        bool capped = false;
        int wins = 0;
        int paid = 0;
        int coinsBefore = 0;
        bool fighting = false;
        ApproachView approach(t);
        int reward = 0;
        const auto watch = [&] {
            approach.frame(t.component<NPCManager>("toad").spawnedBox);
            if (const auto& box = t.component<NPCManager>("toad").spawnedBox) {
                reward = box->reward;
            }
            const bool now = t.component<NPCManager>("toad").boxFightRunning();
            met = met || now;
            capped =
                capped || (now && zh.maxSpeed == Boss::kBoxTopSpeed && zh.curSpeed <= Boss::kBoxTopSpeed);
            if (fighting && !now) {
                ++wins;
                paid = wallet.coins - coinsBefore;
            }
            fighting = now;
            coinsBefore = wallet.coins;
        };
        bot.play(6000, watch);
        // The crawl through the box's dunes takes the best part of a minute: a fight still going
        // when the run's time is up gets that long to end.
        for (int frame = 0; fighting && frame < kBoxCrawlFrames; ++frame) {
            bot.frame();
            watch();
        }
        if (!met) {
            EXPECT_EQ(t.settings().getInt("SBox"), 0) << "no stamp without the fight";
            return false;
        }
        EXPECT_TRUE(approach.looked && approach.seen)
            << "the box stood in view while the toad waited before it";
        EXPECT_TRUE(capped) << "the fight held the toad at the box's top speed";
        EXPECT_EQ(wins, 1);
        EXPECT_GT(reward, 0);
        EXPECT_GE(paid, reward) << "the reward, with whatever coin the toad picked up in that frame";
        EXPECT_LT(paid, reward + 10);
        // The win comes at the end of a frame; the toad's limit follows in its next one.
        bot.frame();
        EXPECT_GT(zh.maxSpeed, Boss::kBoxTopSpeed) << "free again after the win";
        EXPECT_EQ(t.settings().getInt("SBox"), 1);
        script = bot.script();
        frames = bot.frames();
        return true;
    });
    ASSERT_NE(seed, 0) << "no run met the box";

    TempFolder replayData;
    storeSeasoned(replayData.path(), seed, 0, kBoxJourneys);
    EXPECT_EQ(replayed(replayData.path(), seed, frames, script, "SBox"), 1) << "the executable, headless";
}

TEST(EncountersPlaythrough, PepesRocketsCostALifeAtATiltOverSeventyAndSurvivingStoresHisStamp) {
    std::string script;
    int frames = 0;
    int fights = 0;
    const int seed = firstSeedWhere([&](int s) {
        TestEngine t(static_cast<std::uint32_t>(s));
        seasoned(t, 1);
        t.loadScene("Main");
        EncounterBot bot(t, kRideOn);
        ZhabaController& zh = t.component<ZhabaController>("toad");
        const Rocket& rocket = t.component<Rocket>("rocketLauncher");
        bool met = false;
        int hits = 0;
        float lastHeight = Rocket::kLaunchHeight;
        int lives = zh.hpLeft;
        ApproachView approach(t);
        bot.play(6000, [&] {
            approach.frame(t.component<NPCManager>("toad").spawnedPepe);
            met = met || t.component<NPCManager>("toad").pepeFightRunning();
            const float height = t.object("rocket").localPosition().y;
            if (height < lastHeight && t.object("rocketLauncher").activeInHierarchy()) {
                // The rocket arrived in this frame: was it met at the tilt that hurts?
                const bool hurts = rocket.misalignment() > rocket.live_offset;
                hits += hurts ? 1 : 0;
                EXPECT_EQ(zh.hpLeft, lives - (hurts ? 1 : 0))
                    << "seed " << s << ", a rocket at " << rocket.misalignment();
            }
            lastHeight = height;
            lives = zh.hpLeft;
        });
        fights += met ? 1 : 0;
        EXPECT_TRUE(!met || (approach.looked && approach.seen))
            << "seed " << s << ": Pepe stood in view while the toad waited before him";
        EXPECT_EQ(t.settings().getInt("SPepe"), met && !zh.stopPlay ? 1 : 0)
            << "seed " << s << ": the stamp is for surviving the fight";
        if (!met || hits == 0 || zh.stopPlay) {
            return false;
        }
        script = bot.script();
        frames = bot.frames();
        return true;
    });
    ASSERT_NE(seed, 0) << "no run met Pepe, took a rocket and survived; fights met: " << fights;

    TempFolder replayData;
    storeSeasoned(replayData.path(), seed, 1);
    EXPECT_EQ(replayed(replayData.path(), seed, frames, script, "SPepe"), 1) << "the executable, headless";
}

} // namespace
} // namespace toad
