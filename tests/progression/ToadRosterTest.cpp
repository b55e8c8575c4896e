// The roster on the run scene as the game ships it: seven toads with the prices, carry limits
// and upgrade prices of its scene data, the hats, and the figures that show the choice.

#include "interface/AudioManager.h"
#include "interface/Popup.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "progression/ToadUnlockHandler.h"
#include "progression/ZhabaSelector.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TestEngine;

// The weekday decides whether toad 2 is available, so both dates must keep falling on the days
// they are named for.
constexpr DateTime kWednesday{2026, 12, 23, 12, 0, 0};
constexpr DateTime kThursday{2026, 12, 24, 12, 0, 0};
constexpr int kToads = 7;
constexpr int kHats = 5;

// Works on the shipped scene, so the expected prices and limits must change along with its data.
// Settings live in the engine and survive another start(), which makes a second call act as the
// next launch of the same save.
class ToadRosterTest : public ::testing::Test {
  protected:
    // Starts the run scene on `day` with what the test stored beforehand.
    void start(DateTime day = kThursday) {
        // The clock is set before loading because the roster settles the Wednesday toad's lock
        // while the scene starts.
        t.clock().set(day);
        t.loadScene("Main");
        t.step();
    }
    void store(const char* key, int value) { t.settings().setInt(key, value); }
    int stored(const std::string& key) { return t.settings().getInt(key); }
    ZhabaSelector& roster() { return t.component<ZhabaSelector>("roster"); }
    // Looks a toad's handler up by its object id, so j must be from 0 to kToads - 1.
    ToadUnlockHandler& handler(int j) {
        return t.component<ToadUnlockHandler>("rosterToad" + std::to_string(j));
    }
    ZhabaController& toad() { return t.component<ZhabaController>("toad"); }
    CoinCollector& wallet() { return t.component<CoinCollector>("toad"); }
    bool shown(const std::string& id) { return t.object(id).activeSelf(); }
    std::string text(const std::string& id) { return t.component<Label>(id).text; }
    // Needs an object tagged "Popup" that carries a Popup component, as both results are
    // dereferenced directly.
    Popup& popup() { return *t.scene().findWithTag("Popup")->getComponent<Popup>(); }
    // Presses the control directly by id, without aiming at a screen position; what covers the
    // control plays no part.
    void tap(const char* control) { t.component<Button>(control).tap(); }
    TestEngine t;
};

TEST_F(ToadRosterTest, FreshInstallOwnsOnlyTheFirstToadAndTheWednesdayToadOnWednesdays) {
    for (const DateTime day : {kThursday, kWednesday}) {
        const bool wednesday = day == kWednesday;
        SCOPED_TRACE(wednesday ? "Wednesday" : "Thursday");
        // A new engine for each day, so that locks saved on the first day cannot pass for the
        // defaults of the second.
        TestEngine fresh;
        fresh.clock().set(day);
        fresh.loadScene("Main");
        fresh.step();
        const auto& selector = fresh.component<ZhabaSelector>("roster");
        for (int j = 0; j < kToads; ++j) {
            const bool owned = j == 0 || (j == ZhabaSelector::kWednesdayToad && wednesday);
            // In the settings 0 means owned and 1 means locked; the selector and the lock figure
            // must agree with the stored value.
            EXPECT_EQ(fresh.settings().getInt("ToadLock" + std::to_string(j)), owned ? 0 : 1) << j;
            EXPECT_EQ(selector.isLocked(j), !owned) << j;
            EXPECT_EQ(fresh.object("toadLock" + std::to_string(j)).activeSelf(), !owned) << j;
            EXPECT_EQ(fresh.settings().getInt("ToadLvl" + std::to_string(j)), 1) << j;
        }
        EXPECT_EQ(fresh.settings().getInt("SelectedToad"), 0);
        // -1 stands for no hat, since 0 is already the first hat.
        EXPECT_EQ(fresh.settings().getInt("SelectedHat"), -1);
        // The carry limit of toad 0 at level 1, stored at start although nothing was selected by
        // hand.
        EXPECT_EQ(fresh.settings().getInt("MaxWeight"), 25);
        EXPECT_EQ(selector.selectedN, 0);
    }
}

// Ownership of toad 2 is worked out again at each start: the choice made on Wednesday is still
// saved on Thursday, but the toad is locked again and toad 0 takes over, in the settings too.
TEST_F(ToadRosterTest, TheWednesdayToadStaysOnlyUntilAStartOnAnotherDay) {
    start(kWednesday);
    roster().SelectToad(ZhabaSelector::kWednesdayToad);
    EXPECT_EQ(stored("SelectedToad"), 2);
    EXPECT_EQ(wallet().coinMult, 3);

    // Same engine and settings, next day: SelectedToad still holds 2 when the scene loads.
    start(kThursday);
    EXPECT_TRUE(roster().isLocked(2));
    EXPECT_EQ(roster().selectedN, 0);
    EXPECT_EQ(stored("SelectedToad"), 0);
    EXPECT_EQ(stored("ToadLock2"), 1);
    EXPECT_FALSE(t.logged("SelectedToad holds")); // the day changed, the save is sound
}

struct UnlockCase {
    const char* what;
    int coins, level;
    bool unlocked;
};

// Both limits are inclusive, and a refused unlock must leave coins, lock and selection as they
// were.
TEST_F(ToadRosterTest, UnlockNeedsThePriceAndTheLevel) {
    // Toad 1 costs 300 coins at level 2.
    const UnlockCase cases[] = {
        {"exactly the price and the level", 300, 2, true},
        {"one coin short", 299, 2, false},
        {"one level short", 300, 1, false},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All four keys are set again because the first case succeeds and leaves toad 1 owned,
        // selected and paid for.
        store("Coins_0", c.coins);
        store("level", c.level);
        store("ToadLock1", 1);
        store("SelectedToad", 0);
        start();
        tap("ToadsButton");
        // The view begins at toad 0, so one tap to the right reaches toad 1, which the unlock
        // control then acts on.
        tap("ViewRightButton");
        tap("UnlockButton");
        EXPECT_EQ(roster().isLocked(1), !c.unlocked);
        EXPECT_EQ(stored("ToadLock1"), c.unlocked ? 0 : 1);
        EXPECT_EQ(stored("Coins_0"), c.unlocked ? 0 : c.coins);
        // A successful unlock also selects the new toad; no separate tap on the select control is
        // made.
        EXPECT_EQ(stored("SelectedToad"), c.unlocked ? 1 : 0);
        EXPECT_EQ(shown("toadLock1"), !c.unlocked);
    }
}

// `taps` lists control ids in the order they are pressed, first the one that opens the screen.
struct PurchaseCase {
    const char* what;
    int coins;
    std::vector<const char*> taps;
    bool paid;
};

TEST_F(ToadRosterTest, APurchaseRingsOnlyWhenItGoesThrough) {
    // Toad 1 costs 300 at level 2, toad 0's first upgrade 100, the first spin stage 50.
    const PurchaseCase cases[] = {
        {"unlock", 300, {"ToadsButton", "ViewRightButton", "UnlockButton"}, true},
        {"unlock one coin short", 299, {"ToadsButton", "ViewRightButton", "UnlockButton"}, false},
        {"toad upgrade", 100, {"ToadsButton", "UpgradeButton"}, true},
        {"toad upgrade one coin short", 99, {"ToadsButton", "UpgradeButton"}, false},
        {"shop stage", 50, {"ShopButton", "Buy:spin_speed"}, true},
        {"shop stage one coin short", 49, {"ShopButton", "Buy:spin_speed"}, false},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // With an engine of its own, a case cannot hear the ring of the purchase before it or
        // spend its coins.
        TestEngine fresh;
        fresh.settings().setInt("Coins_0", c.coins);
        // Level 2 is just what toad 1 asks for, so the coins alone decide between the paired
        // cases.
        fresh.settings().setInt("level", 2);
        fresh.loadScene("Main");
        fresh.step();
        ASSERT_TRUE(AudioManager::m_instance);
        const SoundSource* ring = nullptr;
        for (const AudioData& effect : AudioManager::m_instance->m_sfxList) {
            // Keeps the source of the effect named "coin" and leaves the pointer null if there is
            // none, which the assertion after the loop catches. The pointer is borrowed from the
            // audio manager and used only while `fresh` is alive.
            ring = effect.m_name == "coin" ? effect.m_audioSource.get() : ring;
        }
        ASSERT_NE(ring, nullptr);
        for (const char* control : c.taps) {
            fresh.component<Button>(control).tap();
        }
        // Checked straight after the taps, without a step, so the sound has to start within the
        // purchase itself.
        EXPECT_EQ(ring->isPlaying(), c.paid);
        // Each paid case starts with exactly the price, so an empty wallet means the purchase went
        // through; a short case keeps its 299, 99 or 49 coins.
        EXPECT_EQ(fresh.settings().getInt("Coins_0") == 0, c.paid);
    }
}

// With 5000 coins at level 10 neither the price nor the level can be the reason for a refusal.
// What remains is that toad 1 is already owned and that toad 2 cannot be bought.
TEST_F(ToadRosterTest, AnOwnedToadIsNotSoldAgainAndTheWednesdayToadNotAtAll) {
    store("Coins_0", 5000);
    store("level", 10);
    store("ToadLock1", 0);
    start(kThursday);
    // Called on the handlers directly, since the screen hides its unlock control for both of these
    // toads.
    handler(1).TryUnlock();
    handler(2).TryUnlock();
    EXPECT_EQ(wallet().coins, 5000);
    EXPECT_TRUE(roster().isLocked(2));
}

// Each requirement is coloured by itself: 800 of 800 coins is enough and stays white, while level
// 3 of 4 turns grey on the same toad.
TEST_F(ToadRosterTest, LabelsShowWhatAPurchaseLacksInGrey) {
    const Color grey{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1};
    store("Coins_0", 800);
    store("level", 3);
    start();
    // Toad 3: 800 coins at level 4.
    EXPECT_EQ(text("toadPrice3"), "800 / 800 coins");
    EXPECT_EQ(t.component<Label>("toadPrice3").color, white);
    EXPECT_EQ(text("toadLevelNeed3"), "3 / 4 level");
    EXPECT_EQ(t.component<Label>("toadLevelNeed3").color, grey);
    EXPECT_EQ(text("toadLevelText3"), "Level 1");
    EXPECT_EQ(text("toadUpgradeCost3"), "200");
    EXPECT_EQ(text("toadCarry3"), "Carries 35 kg");
    EXPECT_EQ(text("toadStatus0"), "selected");
    EXPECT_EQ(text("toadStatus3"), "(tap on toad to select)");

    // The labels follow the language setting at the next frame, without a restart.
    store("Language", 1);
    t.step();
    EXPECT_EQ(text("toadPrice3"), "800 / 800 монет");
    EXPECT_EQ(text("toadCarry3"), "Несёт 35 кг");
    EXPECT_EQ(text("toadStatus0"), "выбрана");
    EXPECT_EQ(text("toadStatus3"), "(нажми на жабу)");
}

// Toad 1 carries 30 at level 1 and 40 at level 2. Because it is the riding toad, the stored limit
// must change together with its level.
TEST_F(ToadRosterTest, UpgradeRaisesTheLevelAndTheRidingToadsLimitAtOnce) {
    store("ToadLock1", 0);
    store("SelectedToad", 1);
    store("Coins_0", 149); // the first upgrade of toad 1 costs 150
    start();
    // Stops here if the stored choice was not accepted, as the MaxWeight check at the end only
    // makes sense for the riding toad.
    ASSERT_EQ(roster().selectedN, 1);
    tap("ToadsButton");
    // The view starts at toad 0 even though toad 1 is selected, so this step is needed to upgrade
    // the right one.
    tap("ViewRightButton");
    tap("UpgradeButton");
    EXPECT_EQ(handler(1).toad_level, 1);
    EXPECT_EQ(wallet().coins, 149);
    // A purchase refused for lack of coins opens no popup.
    EXPECT_FALSE(popup().isDisplaying());

    // Brings the wallet from 149 to exactly 150, the price, which must be enough.
    wallet().ChangeCoins(1);
    tap("UpgradeButton");
    EXPECT_EQ(stored("ToadLvl1"), 2);
    EXPECT_EQ(wallet().coins, 0);
    EXPECT_EQ(text("popupTitle"), "Your toad is now at level 2");
    // The popup gives the new limit and what one more upgrade would add: 40 now, 50 at level 3.
    EXPECT_EQ(text("popupDescription"), "Max carry weight: 40 (+10 if upgrade)\n");
    EXPECT_EQ(stored("MaxWeight"), 40) << "the cargo screen reads it next";
}

// A toad not yet owned can be upgraded ahead; the player is told it waits for the unlock, and the
// riding toad's limit stays its own.
TEST_F(ToadRosterTest, ALockedToadsUpgradeSaysItWaitsForTheUnlock) {
    // Nothing is stored for ToadLock1, so toad 1 starts out locked; the 150 coins are the price of
    // its first upgrade.
    store("Coins_0", 150);
    start();
    tap("ToadsButton");
    tap("ViewRightButton");
    tap("UpgradeButton");
    EXPECT_EQ(stored("ToadLvl1"), 2);
    EXPECT_EQ(text("popupDescription"),
              "Max carry weight: 40 (+10 if upgrade)\nIt applies once this toad is unlocked.");
    // Still toad 0's limit: an upgrade writes MaxWeight only if it belongs to the riding toad.
    EXPECT_EQ(stored("MaxWeight"), 25);
}

// Level 5 is the last one. The upgrade must be refused before any coins are taken, so the wallet
// is checked as well as the level.
TEST_F(ToadRosterTest, UpgradeAtTheHighestLevelChangesNothing) {
    store("ToadLvl0", 5);
    store("Coins_0", 10000);
    start();
    handler(0).tryUpgrade();
    EXPECT_EQ(handler(0).toad_level, 5);
    EXPECT_EQ(wallet().coins, 10000);
    EXPECT_EQ(text("toadUpgradeCost0"), "max");
    // Opens the popup without a purchase; at the last level the text says "(max)" where the next
    // gain would stand.
    handler(0).getUpgradeInfo();
    EXPECT_EQ(text("popupDescription"), "Max carry weight: 60 (max)\n");
}

// A switch is refused when the cargo is heavier than the new toad's limit, and nothing is stored
// then. Toad 0 is exempt, so there is one toad that can take over whatever is loaded.
TEST_F(ToadRosterTest, CargoTooHeavyForTheToadKeepsTheOldOneAndSaysWhy) {
    store("ToadLock1", 0);
    store("current_weight", 40); // toad 1 carries 30 at level 1
    start();
    roster().SelectToad(1);
    EXPECT_EQ(roster().selectedN, 0);
    EXPECT_EQ(stored("SelectedToad"), 0);
    EXPECT_EQ(stored("MaxWeight"), 25);
    EXPECT_TRUE(popup().isDisplaying());
    EXPECT_EQ(text("popupTitle"), "Not enough place in this toad inventory :(");
    EXPECT_EQ(text("popupDescription"),
              "You can upgrade this toad or use another with more place in inventory");

    // No restart or step in between: SelectToad reads the current weight from the settings on each
    // call.
    store("current_weight", 30); // exactly the limit fits
    roster().SelectToad(1);
    EXPECT_EQ(roster().selectedN, 1);

    store("current_weight", 1000); // the first toad takes any cargo
    roster().SelectToad(0);
    EXPECT_EQ(roster().selectedN, 0);
    // The stored limit is toad 0's usual 25 even with 1000 loaded; the exemption covers the switch
    // and does not raise the limit.
    EXPECT_EQ(stored("MaxWeight"), 25);
}

// The same weight rule applies while the scene starts: 40 loaded against toad 1's 30 leads back to
// toad 0. Nobody has tapped anything at that point, so no popup may appear.
TEST_F(ToadRosterTest, AtSetUpACargoTooHeavyForTheStoredToadFallsBackSilently) {
    store("ToadLock1", 0);
    store("SelectedToad", 1);
    store("current_weight", 40);
    start();
    EXPECT_EQ(roster().selectedN, 0);
    EXPECT_FALSE(popup().isDisplaying());
}

// A toad and hat pair with the values expected on the controller and wallet; hat -1 is none. Lives
// from the toad and from the hat are kept apart, while spin and coin factors are combined.
struct BonusCase {
    int toad, hat;
    int hpMaxToad, hpMaxHat;
    bool canDoubleJump, ignoreHead;
    float rotMod;
    int coinMult;
};

TEST_F(ToadRosterTest, ToadAndHatBonusesStackWithoutBuildingUp) {
    // Factors multiply: toad 5 spins at 1.5, so hat 0 gives 1.5 * 1.5 = 2.25 and hat 2 gives 0.1 *
    // 1.5 = 0.15; hat 4 turns toad 6's 4 coins into 8. The cases run in one scene without a
    // restart, so a bonus left over from an earlier pair would show in a later one.
    const BonusCase cases[] = {
        {6, -1, 3, 0, true, true, 1.5f, 4},  // toad 6's full bonus
        {5, 0, 0, 0, true, false, 2.25f, 2}, // hat 0 multiplies the toad's spin
        {5, 2, 0, 0, true, false, 0.15f, 2}, // hat 2: a tenth of the toad's spin
        {6, 4, 3, 0, true, true, 1.5f, 8},   // hat 4 doubles the toad's coins
        {4, 3, 1, 0, false, true, 1.0f, 1},  // head landings harmless either way
        {1, 1, 2, 2, false, false, 1.0f, 1}, {0, -1, 0, 0, false, false, 1.0f, 1},
    };
    // Stores toads 1 to 6 as owned, so that a lock cannot stop a case from selecting its toad.
    for (int j = 1; j < kToads; ++j) {
        store(("ToadLock" + std::to_string(j)).c_str(), 0);
    }
    start(kWednesday);
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "toad " << c.toad << ", hat " << c.hat);
        roster().SelectToad(c.toad);
        roster().SetHat(c.hat);
        roster().SetHat(c.hat); // twice: nothing doubles
        EXPECT_EQ(toad().hpMaxToad, c.hpMaxToad);
        EXPECT_EQ(toad().hpMaxHat, c.hpMaxHat);
        EXPECT_EQ(toad().canDoubleJump, c.canDoubleJump);
        EXPECT_EQ(toad().ignoreHead, c.ignoreHead);
        EXPECT_FALSE(toad().canFall);
        EXPECT_FLOAT_EQ(toad().rotMod, c.rotMod);
        EXPECT_EQ(wallet().coinMult, c.coinMult);
        // Changing the toad or hat refills the lives to the full sum. For toad 1 with hat 1 that
        // is hpMax + 2 + 2.
        EXPECT_EQ(toad().hpLeft, toad().hpMax + c.hpMaxToad + c.hpMaxHat);
    }
}

TEST_F(ToadRosterTest, HatsShowOnTheScreenTheRidingToadAndTheMenuFigure) {
    start();
    roster().SetHat(1);
    // The figures are compared after a frame has run, both here and after the hat is taken off.
    t.step();
    EXPECT_FALSE(shown("hatWornNone"));
    for (int k = 0; k < kHats; ++k) {
        EXPECT_EQ(shown("hatWorn" + std::to_string(k)), k == 1) << k;
    }
    // The riding toad is a copy of the look template, found under its body.
    const Object& look = t.object("toadLook");
    // The children of the look stand in roster order, so the first one is toad 0, the toad
    // selected on a fresh save.
    const Object* riding = look.children()[0];
    ASSERT_TRUE(riding->activeSelf());
    for (int k = 0; k < kHats; ++k) {
        // The hats are the first children of a toad's look, in hat order. Reordering them in the
        // scene would break this lookup by position.
        EXPECT_EQ(riding->children()[static_cast<std::size_t>(k)]->activeSelf(), k == 1) << k;
        EXPECT_EQ(shown("menuHat0_" + std::to_string(k)), k == 1) << k;
    }

    roster().SetHat(-1);
    t.step();
    EXPECT_TRUE(shown("hatWornNone"));
    for (int k = 0; k < kHats; ++k) {
        EXPECT_FALSE(shown("hatWorn" + std::to_string(k))) << k;
        EXPECT_FALSE(riding->children()[static_cast<std::size_t>(k)]->activeSelf()) << k;
        EXPECT_FALSE(shown("menuHat0_" + std::to_string(k))) << k;
    }
    // Hat 1 had given two extra lives; taking it off must remove the bonus along with the picture.
    EXPECT_EQ(toad().hpMaxHat, 0);
}

// Hat 1 adds two lives and hat 0 multiplies the spin by 1.5. Swapping them must drop the first
// bonus when the second is applied, so the refill ends two lives lower.
TEST_F(ToadRosterTest, SwitchingFromTheLivesHatToTheSpinHatRefillsTwoLivesFewer) {
    start();
    tap("ToadsButton");
    tap("Hat1Button");
    const int withLivesHat = toad().hpLeft;
    tap("Hat0Button");
    EXPECT_EQ(toad().hpLeft, withLivesHat - 2);
    EXPECT_FLOAT_EQ(toad().rotMod, 1.5f);
    EXPECT_EQ(stored("SelectedHat"), 0);
}

// The riding look and the menu figure are separate objects, and both must show toad 4 and hide the
// other six.
TEST_F(ToadRosterTest, TheFiguresShowWhichToadIsSelected) {
    store("ToadLock4", 0);
    start();
    roster().SelectToad(4);
    t.step();
    const Object& look = t.object("toadLook");
    for (int j = 0; j < kToads; ++j) {
        EXPECT_EQ(look.children()[static_cast<std::size_t>(j)]->activeSelf(), j == 4) << j;
        EXPECT_EQ(shown("menuSoul" + std::to_string(j)), j == 4) << j;
    }
}

TEST_F(ToadRosterTest, ViewArrowsStopAtTheEndsAndTheControlsFollowTheViewedToad) {
    start();
    tap("ToadsButton");
    EXPECT_EQ(roster().viewN, 0);
    tap("ViewLeftButton");
    EXPECT_EQ(roster().viewN, 0);
    EXPECT_TRUE(shown("toadArrowTop0"));
    EXPECT_TRUE(t.component<Button>("SelectButton").interactable);
    EXPECT_FALSE(shown("UnlockButton")); // toad 0 is owned
    // Nine taps for six possible moves: the surplus ones must leave the view at the last toad
    // instead of running on or wrapping round.
    for (int i = 0; i < kToads + 2; ++i) {
        tap("ViewRightButton");
    }
    EXPECT_EQ(roster().viewN, kToads - 1);
    t.step();
    for (int j = 0; j < kToads; ++j) {
        EXPECT_EQ(shown("toadArrowTop" + std::to_string(j)), j == kToads - 1) << j;
        EXPECT_EQ(shown("toadArrowBottom" + std::to_string(j)), j == kToads - 1) << j;
    }
    // A locked toad: its select control is off and the unlock control covers it.
    EXPECT_FALSE(t.component<Button>("SelectButton").interactable);
    EXPECT_TRUE(shown("UnlockButton"));
    // Pressing a control that is not interactable has no effect, so the locked toad 6 is not
    // selected.
    tap("SelectButton");
    EXPECT_EQ(roster().selectedN, 0);
    // The Wednesday toad on another day: nothing to buy.
    for (int i = 0; i < 4; ++i) {
        // Four steps back from toad 6 lead to toad 2.
        tap("ViewLeftButton");
    }
    t.step();
    EXPECT_EQ(roster().viewN, 2);
    // Toad 2 is locked on a Thursday like an unowned toad, but it is not for sale, so the control
    // stays hidden.
    EXPECT_FALSE(shown("UnlockButton"));
}

// Opening a screen must hide each listed menu part, and the back control must restore them. Both
// screens are tried in the same scene, so the second pass also starts from what the first one gave
// back.
TEST_F(ToadRosterTest, TheScreensOpenOverAnEmptyMenuAndGiveItBackWhole) {
    start();
    const struct {
        const char *open, *screen, *back;
    } screens[] = {{"ToadsButton", "toadsScreen", "ToadsBackButton"},
                   {"ShopButton", "shopScreen", "ShopBackButton"}};
    // Whatever the menu shows would cover the screen's own controls.
    const char* menuParts[] = {"menu", "menuButtons", "routeLabel", "stampBoard"};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        tap(s.open);
        EXPECT_TRUE(shown(s.screen));
        for (const char* part : menuParts) {
            EXPECT_FALSE(shown(part)) << part;
        }
        tap(s.back);
        EXPECT_FALSE(shown(s.screen));
        for (const char* part : menuParts) {
            EXPECT_TRUE(shown(part)) << part;
        }
    }
}

TEST_F(ToadRosterTest, ALockedToadsCoverTakesTheTapMeantForItsFigure) {
    store("ToadLock1", 0);
    start();
    tap("ToadsButton");
    t.step();
    // Goes through real screen positions, unlike tap(), because only then does it matter which
    // object lies on top.
    PointerInput pointer;
    // A press and a release at the same point with the same pointer id make up one click; the step
    // then lets a frame run before the result is read.
    const auto click = [&](Vec2 at) {
        pointer.pointerDown(t.scene(), -1, at);
        pointer.pointerUp(-1, at);
        t.step();
    };
    // Canvas points count up from the bottom edge.
    click({640, 500}); // toad 3's figure, under its lock
    // The lock figure lies over toad 3 and catches the click, so the selection stays at toad 0.
    EXPECT_EQ(roster().selectedN, 0);
    click({288, 500}); // toad 1's figure, owned
    EXPECT_EQ(roster().selectedN, 1);
}

// The first pair of numbers is what the save holds, the second what must be in use after the
// start.
struct MendCase {
    const char* what;
    int selectedToad, selectedHat;
    const char* logLine; // nullptr: nothing to report
    int toad, hat;
};

// Toad and hat are mended separately: a bad toad leaves a good hat in place, as with toad 9 and
// hat 1. A locked toad 3 is reported, whereas the Wednesday toad on another day is not.
TEST_F(ToadRosterTest, AStoredChoiceOutsideTheRosterOrLockedFallsBackWithOneLogLine) {
    const MendCase cases[] = {
        {"a toad past the roster", 9, 1, "SelectedToad holds 9, not a toad of the roster", 0, 1},
        {"a negative toad", -3, -1, "SelectedToad holds -3", 0, -1},
        {"a hat past the hats", 0, 5, "SelectedHat holds 5, not a hat", 0, -1},
        {"a hat below none", 0, -2, "SelectedHat holds -2", 0, -1},
        {"a locked toad", 3, 2, "SelectedToad holds toad 3, which is locked", 0, 2},
        {"a sound save", 0, 4, nullptr, 0, 4},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew for each case because the save is carried from one start to the next.
        // ToadLock3 has to be 1 for the case that selects a locked toad.
        store("SelectedToad", c.selectedToad);
        store("SelectedHat", c.selectedHat);
        store("ToadLock3", 1);
        // Must come before start(), which writes the line that is counted; earlier cases' lines
        // would otherwise add up.
        t.clearLog();
        start();
        EXPECT_EQ(roster().selectedN, c.toad);
        EXPECT_EQ(roster().selectedHat, c.hat);
        int reports = 0;
        for (const std::string& line : t.logLines()) {
            // A log line counts once even if it matched both texts, so the sum is the number of
            // reports.
            reports += line.find("SelectedToad holds") != std::string::npos ||
                       line.find("SelectedHat holds") != std::string::npos;
        }
        EXPECT_EQ(reports, c.logLine ? 1 : 0);
        if (c.logLine) {
            EXPECT_TRUE(t.logged(c.logLine));
        }
    }
}

// Level 9 is read as 5, the last level in the tables, so the limit becomes that level's 60 and the
// log names the rejected value.
TEST_F(ToadRosterTest, AStoredToadLevelPastTheTablesCountsAsTheHighest) {
    store("ToadLvl0", 9);
    start();
    EXPECT_EQ(handler(0).toad_level, 5);
    EXPECT_EQ(stored("MaxWeight"), 60);
    EXPECT_TRUE(t.logged("ToadLvl0 holds 9, outside levels 1 to 5"));
}

// Tables are indexed by level, with level 1 as the first real one, so a table of three entries
// reaches level 2. The player's levels come from hpVals in the same way: three entries make 2 the
// highest, so level_need 3 can never be met, while the "sound" toad's 2 just fits.
TEST(ToadRosterFaults, TheSceneCheckerNamesTablesShorterThanAReachedLevelAndLevelsOutOfReach) {
    TestEngine t;
    t.load(R"({"objects": [
      {"id": "toad", "tag": "Player", "components": [
        {"type": "Levels", "fields": {"hpVals": [0, 100, 250]}}]},
      {"id": "outOfReach", "components": [{"type": "ToadUnlockHandler", "fields": {
        "index": 6, "level_need": 3, "upgrade_cost": [0, 0, 100], "max_weight_lvl": [0, 25, 30]}}]},
      {"id": "shortTable", "components": [{"type": "ToadUnlockHandler", "fields": {
        "index": 3, "upgrade_cost": [0, 0, 100, 200], "max_weight_lvl": [0, 25, 30]}}]},
      {"id": "noLevels", "components": [{"type": "ToadUnlockHandler", "fields": {
        "index": 4, "upgrade_cost": [0], "max_weight_lvl": [0]}}]},
      {"id": "sound", "components": [{"type": "ToadUnlockHandler", "fields": {
        "index": 5, "level_need": 2, "upgrade_cost": [0, 0, 100], "max_weight_lvl": [0, 25, 30]}}]}]})");
    std::vector<std::string> faults;
    // The order of the ids fixes the order of the faults checked below. "sound" stands in the
    // middle and must add nothing.
    for (const char* id : {"shortTable", "noLevels", "sound", "outOfReach"}) {
        t.component<ToadUnlockHandler>(id).reportSceneFaults(faults);
    }
    // An assertion, because the checks after it index the list up to 2.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("toad 3: max_weight_lvl has 3 entries, shorter than upgrade_cost's 4"),
              std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("toad 4: upgrade_cost needs entries up to level 1"), std::string::npos)
        << faults[1];
    EXPECT_NE(faults[2].find("toad 6: level_need 3 is past the highest level 2"), std::string::npos)
        << faults[2];
}

} // namespace
} // namespace toad
