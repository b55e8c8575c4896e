/*
 * Restores, changes and applies the choice of toad and hat, and keeps the selection screen in step
 * with it. A choice goes through SelectToad, which tests the cargo weight, stores the toad and
 * rebuilds the bonuses on the controller and wallet: reset first, then the toad's, then the hat's.
 * SetHat and UnlockToad end in SelectToad as well. The toad viewed (viewN) is separate from the
 * one selected (selectedN). Locks live both in the stored settings and in m_locked, which onStart
 * has to size before a toad can be locked or unlocked.
 */
#include "progression/ZhabaSelector.h"

#include "interface/IfPresent.h"
#include "interface/Phrase.h"
#include "interface/Popup.h"
#include "platform/clock/Clock.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/SelectUtil.h"
#include "progression/Soul.h"
#include "progression/ToadUnlockHandler.h"
#include "progression/ZhabaSoul.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"

#include <iterator>
#include <string>

namespace toad {

TOAD_COMPONENT(ZhabaSelector) {
    t.field("mainCam", &ZhabaSelector::mainCam);
    t.field("viewN", &ZhabaSelector::viewN);
    t.field("selectedN", &ZhabaSelector::selectedN);
    t.field("selectedHat", &ZhabaSelector::selectedHat);
    t.field("isLock", &ZhabaSelector::isLock);
    t.field("zsoul", &ZhabaSelector::zsoul);
    t.field("hatDA", &ZhabaSelector::hatDA);
    t.field("hatNET", &ZhabaSelector::hatNET);
    t.field("toads", &ZhabaSelector::toads);
    t.field("selectControl", &ZhabaSelector::selectControl);
    t.field("lockedOnly", &ZhabaSelector::lockedOnly);
    t.op("ViewTop", &ZhabaSelector::ViewTop);
    t.op("ViewLeft", &ZhabaSelector::ViewLeft);
    t.op("ViewRight", &ZhabaSelector::ViewRight);
    t.op("ViewInt", &ZhabaSelector::ViewInt);
    t.op("SelectToad", &ZhabaSelector::SelectToad);
    t.op("LockToad", &ZhabaSelector::LockToad);
    t.op("UnlockToad", &ZhabaSelector::UnlockToad);
    t.op("SetHat", &ZhabaSelector::SetHat);
    t.op("SetHatBonus", &ZhabaSelector::SetHatBonus);
    t.op("UnlockViewed", &ZhabaSelector::UnlockViewed);
    t.op("UpgradeViewed", &ZhabaSelector::UpgradeViewed);
    t.op("SelectViewed", &ZhabaSelector::SelectViewed);
}

namespace {

constexpr int kWednesday = 3; // day of the week, 0 = Sunday

constexpr Phrase kTapToSelect{"(tap on toad to select)", "(нажми на жабу)"};
constexpr Phrase kSelected{"selected", "выбрана"};
constexpr Phrase kTooHeavy{"Not enough place in this toad inventory :(",
                           "Этой жабе не хватит места для груза :("};
constexpr Phrase kTooHeavyHelp{"You can upgrade this toad or use another with more place in inventory",
                               "Улучши эту жабу или возьми другую, у которой больше места"};

// What each toad of the roster gives the controller and the wallet; toads past the table give
// nothing.
struct ToadBonus {
    int hpMaxToad;
    bool canDoubleJump;
    bool ignoreHead;
    // rotMod and coinMult are factors on the 1 that resetBonuses sets, so 1 changes nothing;
    // hpMaxToad and the flags are assigned as they stand.
    float rotMod;
    int coinMult;
};
// The row number is the toad's number, so a new toad's row goes at the end and the order must not
// change.
constexpr ToadBonus kToadBonuses[] = {
    {0, false, false, 1.0f, 1}, // 0
    {2, false, false, 1.0f, 1}, // 1
    {0, true, false, 1.0f, 3},  // 2, the Wednesday toad
    {0, true, false, 1.0f, 1},  // 3
    {1, false, true, 1.0f, 1},  // 4
    {0, true, false, 1.5f, 2},  // 5
    {3, true, true, 1.5f, 4},   // 6
};
constexpr int kBonusToads = static_cast<int>(std::size(kToadBonuses));

// The values are the hat numbers kept in the settings and the indexes into hatDA, so renumbering
// them would change what an existing save wears.
enum Hat { kSpinHat = 0, kLivesHat = 1, kSlowSpinHat = 2, kHeadHat = 3, kCoinHat = 4 };

} // namespace

// Null both for a number outside the roster and for an empty slot, so one test covers both in the
// callers.
ToadUnlockHandler* ZhabaSelector::toad(int j) const {
    if (j < 0 || static_cast<std::size_t>(j) >= toads.size()) {
        return nullptr;
    }
    return toads[static_cast<std::size_t>(j)].get();
}

// A number outside m_locked counts as locked, and so does every toad until onStart has filled it.
bool ZhabaSelector::isLocked(int j) const {
    return j < 0 || static_cast<std::size_t>(j) >= m_locked.size() || m_locked[static_cast<std::size_t>(j)];
}

void ZhabaSelector::onStart() {
    Object* player = scene().findWithTag("Player");
    zh.reset(player ? player->getComponent<ZhabaController>() : nullptr);
    // Comes before restoreLocks because LockToad and UnlockToad write to m_locked by index without
    // growing it.
    m_locked.assign(toads.size(), true);
    // Both stored choices are read before restoreLocks, because each UnlockToad there selects its
    // toad and so can overwrite the stored one.
    int a = keys::selectedToad.get(settings());
    // Stores "no hat" for a save without a hat; ZhabaSoul would otherwise read the absent key as
    // hat 0.
    keys::selectedHat.initialise(settings(), -1);
    const int b = keys::selectedHat.get(settings());
    restoreLocks();
    if (clock().now().dayOfWeek() == kWednesday) {
        UnlockToad(kWednesdayToad);
    } else if (a == kWednesdayToad) {
        // On other days a stored toad 2 is an expected case, so it becomes 0 here and restoredToad
        // does not log it as locked.
        a = 0;
    }
    // If the cargo is too heavy for the restored toad, this returns without a popup and the last
    // selection made during set-up stays: toad 0, or on a Wednesday toad 2 if it can carry the
    // load.
    SelectToad(restoredToad(a));
    SetHat(restoredHat(b));
    // Set last, so that the selections made during set-up cannot open the "too heavy" popup.
    fin_setup = true;
}

// Every toad but 0 is locked unless the save says it was bought; toad 2 is locked until the
// Wednesday check unlocks it.
void ZhabaSelector::restoreLocks() {
    for (int c = 1; c < static_cast<int>(toads.size()); ++c) {
        const auto key = keys::toadLock(c);
        const bool forced =
            static_cast<std::size_t>(c) < isLock.size() && isLock[static_cast<std::size_t>(c)] != 0;
        // A toad with no stored lock counts as not bought. With a stored 0 it is unlocked, unless
        // its isLock entry is nonzero.
        if (!key.exists(settings()) || key.get(settings()) == 1 || forced) {
            LockToad(c);
        } else {
            UnlockToad(c);
        }
    }
    // Also selects toad 0, which is exempt from the weight limit, so set-up has a valid selection
    // whatever the loop left behind.
    UnlockToad(0);
    // Stores the lock again at each start, so a Wednesday unlock saved earlier does not carry over
    // to another day.
    LockToad(kWednesdayToad);
}

// The stored toad, unless the save names one the roster lacks or one that is locked.
int ZhabaSelector::restoredToad(int a) const {
    if (toad(a) == nullptr) {
        log().info("SelectedToad holds " + std::to_string(a) + ", not a toad of the roster (0 to " +
                   std::to_string(static_cast<int>(toads.size()) - 1) + "); toad 0 is selected");
        return 0;
    }
    if (isLocked(a)) {
        log().info("SelectedToad holds toad " + std::to_string(a) + ", which is locked; toad 0 is selected");
        return 0;
    }
    return a;
}

int ZhabaSelector::restoredHat(int b) const {
    // With five hats the valid numbers are -1 to 4; a stored 5 becomes -1.
    if (b < -1 || b >= hatCount()) {
        log().info("SelectedHat holds " + std::to_string(b) + ", not a hat (-1 to " +
                   std::to_string(hatCount() - 1) + "); no hat is worn");
        return -1;
    }
    return b;
}

// The lock of the viewed toad can change under the screen (a purchase), so its controls are kept
// up to date every frame as well as when the view moves; the selection status follows a language
// switch the same way.
void ZhabaSelector::onFrame() {
    showViewedControls();
    showSelectionStatus(selectedN);
}

// The locked Wednesday toad shows neither choice: select is disabled because it is locked, and the
// lockedOnly objects stay hidden because it is not for sale.
void ZhabaSelector::showViewedControls() const {
    const bool locked = isLocked(viewN);
    if (selectControl) {
        selectControl->interactable = !locked;
    }
    for (const ObjectRef& o : lockedOnly) {
        IfPresent::setActive(o, locked && isForSale(viewN));
    }
}

void ZhabaSelector::ViewTop() {
    viewN = 0;
    ViewInt(0);
    // ViewInt has just given the view to toad 0's camera; it is taken back here so that the main
    // camera shows the scene instead.
    if (ToadUnlockHandler* first = toad(0); first && first->cam) {
        first->cam->priority = VirtualCamera::kGivesUpTheView;
    }
    IfPresent::setActive(mainCam, true);
}

void ZhabaSelector::ViewLeft() {
    if (viewN > 0) {
        --viewN;
        ViewInt(viewN);
    }
}

void ZhabaSelector::ViewRight() {
    if (viewN < static_cast<int>(toads.size()) - 1) {
        ++viewN;
        ViewInt(viewN);
    }
}

// Clears the markers and camera priority of every toad before raising those of toad `j`, so no
// earlier view has to be remembered. It leaves viewN alone, and showViewedControls reads viewN, so
// the callers here set it first.
void ZhabaSelector::ViewInt(int j) {
    for (const Ref<ToadUnlockHandler>& t : toads) {
        if (t) {
            IfPresent::setActive(t->ar1, false);
            IfPresent::setActive(t->ar2, false);
            if (t->cam) {
                t->cam->priority = VirtualCamera::kGivesUpTheView;
            }
        }
    }
    if (ToadUnlockHandler* viewed = toad(j)) {
        IfPresent::setActive(viewed->ar1, true);
        IfPresent::setActive(viewed->ar2, true);
        if (viewed->cam) {
            viewed->cam->priority = VirtualCamera::kTakesTheView;
        }
    }
    showViewedControls();
}

// A refused choice returns before anything is changed or stored. The lock is not tested here:
// SelectViewed and restoredToad do that before they pass a toad on.
void ZhabaSelector::SelectToad(int j) {
    ToadUnlockHandler* chosen = toad(j);
    if (chosen == nullptr) {
        log().info("SelectToad: no toad " + std::to_string(j) + " in the roster");
        return;
    }
    const int limit = chosen->maxWeight();
    // A load equal to the limit is accepted: with a limit of 10, 10 passes and 11 is refused.
    if (j != 0 && keys::currentWeight.get(settings()) > limit) {
        if (fin_setup) {
            refuseTooHeavy();
        }
        return;
    }
    selectedN = j;
    keys::selectedToad.set(settings(), j);
    keys::maxWeight.set(settings(), limit);
    showSelectionStatus(j);
    if (zsoul) {
        zsoul->selectToad(j);
    }
    // The order matters: the toad's and the hat's factors multiply what is there, so without the
    // reset each new selection would compound the last one.
    resetBonuses();
    applyToadBonus(j);
    SetHatBonus();
    if (zh) {
        // Comes after both bonus steps, so hpMaxToad and hpMaxHat already belong to the new
        // choice.
        zh->RestoreLives();
    }
}

// Without an object tagged "Popup" that carries a Popup, the choice is still refused, only without
// a message.
void ZhabaSelector::refuseTooHeavy() const {
    Object* holder = scene().findWithTag("Popup");
    if (Popup* popup = holder ? holder->getComponent<Popup>() : nullptr) {
        popup->show(kTooHeavy.in(settings()), kTooHeavyHelp.in(settings()));
    }
}

// Writes the prompt on every toad first and then overwrites the chosen one's, so the toad selected
// before loses its "selected" text without being tracked.
void ZhabaSelector::showSelectionStatus(int j) const {
    for (const Ref<ToadUnlockHandler>& t : toads) {
        if (t && t->staT) {
            t->staT->setText(kTapToSelect.in(settings()));
        }
    }
    if (ToadUnlockHandler* chosen = toad(j); chosen && chosen->staT) {
        chosen->staT->setText(kSelected.in(settings()));
    }
}

// Leaves hpMaxHat alone; SetHatBonus clears that one itself.
void ZhabaSelector::resetBonuses() const {
    if (!zh) {
        return;
    }
    zh->canDoubleJump = false;
    zh->ignoreHead = false;
    zh->canFall = false;
    zh->hpMaxToad = 0;
    zh->rotMod = 1;
    if (auto* wallet = zh->object().getComponent<CoinCollector>()) {
        wallet->coinMult = 1;
    }
}

void ZhabaSelector::applyToadBonus(int j) const {
    if (!zh || j < 0 || j >= kBonusToads) {
        return;
    }
    const ToadBonus& bonus = kToadBonuses[j];
    zh->hpMaxToad = bonus.hpMaxToad;
    zh->canDoubleJump = bonus.canDoubleJump;
    zh->ignoreHead = bonus.ignoreHead;
    zh->rotMod *= bonus.rotMod;
    if (auto* wallet = zh->object().getComponent<CoinCollector>()) {
        wallet->coinMult *= bonus.coinMult;
    }
}

// Needs `j` inside the roster, which the null test ensures, since m_locked has one entry per toad.
void ZhabaSelector::LockToad(int j) {
    ToadUnlockHandler* t = toad(j);
    if (t == nullptr) {
        return;
    }
    IfPresent::setActive(t->locker, true);
    keys::toadLock(j).set(settings(), 1);
    m_locked[static_cast<std::size_t>(j)] = true;
    if (selectedN == j) {
        selectedN = 0;
    }
}

void ZhabaSelector::UnlockToad(int j) {
    ToadUnlockHandler* t = toad(j);
    if (t == nullptr) {
        return;
    }
    IfPresent::setActive(t->locker, false);
    keys::toadLock(j).set(settings(), 0);
    // Must be cleared before showViewedControls, which reads it to enable the select control.
    m_locked[static_cast<std::size_t>(j)] = false;
    showViewedControls();
    SelectToad(j);
}

void ZhabaSelector::SetHat(int j) {
    selectedHat = j;
    keys::selectedHat.set(settings(), j);
    // Selecting the same toad again rebuilds the bonuses from 1, which takes the previous hat's
    // effect off.
    SelectToad(selectedN);
}

void ZhabaSelector::SetHatBonus() {
    if (zh) {
        zh->hpMaxHat = 0;
    }
    if (zsoul) {
        zsoul->selectHat(selectedHat);
    }
    SelectUtil::selectOne(hatDA, selectedHat);
    IfPresent::setActive(hatNET, selectedHat == -1);
    applyHatBonus();
}

// Hat factors stack on the toad's. Toad 5 with the spin hat gets a rotMod of 1 x 1.5 x 1.5 = 2.25,
// and toad 6 with the coin hat a coinMult of 1 x 4 x 2 = 8. For a toad that already ignores head
// hits, the head hat changes nothing.
void ZhabaSelector::applyHatBonus() const {
    if (!zh) {
        return;
    }
    switch (selectedHat) {
    case kSpinHat:
        zh->rotMod *= 1.5f;
        break;
    case kLivesHat:
        zh->hpMaxHat += 2;
        break;
    case kSlowSpinHat:
        zh->rotMod *= 0.1f;
        break;
    case kHeadHat:
        zh->ignoreHead = true;
        break;
    case kCoinHat:
        if (auto* wallet = zh->object().getComponent<CoinCollector>()) {
            wallet->coinMult *= 2;
        }
        break;
    default:
        break;
    }
}

void ZhabaSelector::UnlockViewed() {
    if (ToadUnlockHandler* viewed = toad(viewN)) {
        viewed->TryUnlock();
    }
}

void ZhabaSelector::UpgradeViewed() {
    ToadUnlockHandler* viewed = toad(viewN);
    if (viewed == nullptr) {
        return;
    }
    // The level is compared before and after to tell whether the upgrade went through; if it did
    // not, the stored limit and the shown info stay as they are.
    const int before = viewed->toad_level;
    viewed->tryUpgrade();
    if (viewed->toad_level == before) {
        return;
    }
    // The toad riding now carries more at once, on the cargo screen too, not from its next choice.
    if (viewN == selectedN) {
        keys::maxWeight.set(settings(), viewed->maxWeight());
    }
    viewed->getUpgradeInfo();
}

void ZhabaSelector::SelectViewed() {
    if (!isLocked(viewN)) {
        SelectToad(viewN);
    }
}

void ZhabaSelector::reportSceneFaults(std::vector<std::string>& faults) const {
    const std::string where = object().path() + ": ZhabaSelector: ";
    // Only a roster that is too short is reported; toads beyond the table are allowed and simply
    // get no bonus.
    if (toads.size() < static_cast<std::size_t>(kBonusToads)) {
        faults.push_back(where + "the roster has " + std::to_string(toads.size()) +
                         " toads; the bonuses expect " + std::to_string(kBonusToads) + ", numbered 0 to " +
                         std::to_string(kBonusToads - 1));
    }
    for (std::size_t i = 0; i < toads.size(); ++i) {
        if (!toads[i] || toads[i]->index != static_cast<int>(i)) {
            faults.push_back(where + "toads[" + std::to_string(i) + "] is not the toad with index " +
                             std::to_string(i));
        }
    }
    if (isLock.size() != toads.size()) {
        faults.push_back(where + "isLock has " + std::to_string(isLock.size()) + " entries for " +
                         std::to_string(toads.size()) + " toads");
    }
    // The remaining checks are all about the figures, so they end here when no figure display is
    // set.
    if (!zsoul) {
        return;
    }
    if (zsoul->souls.size() < toads.size()) {
        faults.push_back(where + "the figure display has " + std::to_string(zsoul->souls.size()) +
                         " figures for " + std::to_string(toads.size()) + " toads");
    }
    // Every hat offered on the selection screen must be drawn on every figure.
    for (std::size_t i = 0; i < zsoul->souls.size(); ++i) {
        const Soul* soul = zsoul->souls[i] ? zsoul->souls[i]->getComponent<Soul>() : nullptr;
        // A figure without a Soul is passed over here because ZhabaSoul reports it itself. Extra
        // hats on a figure are no fault.
        if (soul != nullptr && soul->hats.size() < hatDA.size()) {
            faults.push_back(where + "figure " + std::to_string(i) + " has " +
                             std::to_string(soul->hats.size()) + " hats of the " +
                             std::to_string(hatDA.size()) + " offered");
        }
    }
}

} // namespace toad
