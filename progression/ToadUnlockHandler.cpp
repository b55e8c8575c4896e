/*
 * Sells one toad and its upgrades, and keeps its labels in step with the wallet. onCreate reads
 * the toad's level and fits it to the price table; tryUpgrade raises and stores it. Coins and
 * player level come from components on the object tagged "Player", the lock from the selector on
 * the one tagged "ZhSelect"; these components are looked up at each use and may be null. The
 * buying methods write no label: onLateFrame compares a snapshot of the displayed values with the
 * last one and rewrites the labels when they differ.
 */
#include "progression/ToadUnlockHandler.h"

#include "interface/DisplayLanguage.h"
#include "interface/IfPresent.h"
#include "interface/Phrase.h"
#include "interface/Plural.h"
#include "interface/Popup.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Label.h"
#include "progression/Levels.h"
#include "progression/Purchase.h"
#include "progression/ZhabaSelector.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"

#include <algorithm>
#include <string>

namespace toad {

TOAD_COMPONENT(ToadUnlockHandler) {
    t.field("isLock", &ToadUnlockHandler::isLock);
    t.field("upgrade_cost", &ToadUnlockHandler::upgrade_cost);
    t.field("max_weight_lvl", &ToadUnlockHandler::max_weight_lvl);
    t.field("toad_level", &ToadUnlockHandler::toad_level);
    t.field("index", &ToadUnlockHandler::index);
    t.field("coins_need", &ToadUnlockHandler::coins_need);
    t.field("level_need", &ToadUnlockHandler::level_need);
    t.field("coins", &ToadUnlockHandler::coins);
    t.field("level", &ToadUnlockHandler::level);
    t.field("locker", &ToadUnlockHandler::locker);
    t.field("cam", &ToadUnlockHandler::cam);
    t.field("staT", &ToadUnlockHandler::staT);
    t.field("toad_level_text", &ToadUnlockHandler::toad_level_text);
    t.field("upgrade_cost_text", &ToadUnlockHandler::upgrade_cost_text);
    t.field("max_weight_text", &ToadUnlockHandler::max_weight_text);
    t.field("ar1", &ToadUnlockHandler::ar1);
    t.field("ar2", &ToadUnlockHandler::ar2);
    t.op("TryUnlock", &ToadUnlockHandler::TryUnlock);
    t.op("unlock", &ToadUnlockHandler::unlock);
    t.op("tryUpgrade", &ToadUnlockHandler::tryUpgrade);
    t.op("getUpgradeInfo", &ToadUnlockHandler::getUpgradeInfo);
}

namespace {

constexpr Color kMissing{0.5f, 0.5f, 0.5f, 1};
constexpr Color kEnough{1, 1, 1, 1};

// These pieces are joined to numbers as they stand, so their inner spaces matter, and kIfUpgraded
// closes the bracket that getUpgradeInfo opens.
constexpr Phrase kLevel{" level", " ур."};
constexpr Phrase kToadLevel{"Level ", "Уровень "};
constexpr Phrase kTopLevel{"max", "макс."};
constexpr Phrase kCarries{"Carries ", "Несёт "};
constexpr Phrase kKilograms{" kg", " кг"};
constexpr Phrase kNowAtLevel{"Your toad is now at level ", "Твоя жаба теперь на уровне "};
constexpr Phrase kMaxCarry{"Max carry weight: ", "Грузоподъёмность: "};
constexpr Phrase kIfUpgraded{" if upgrade)", " после улучшения)"};
constexpr Phrase kAtTop{" (max)", " (макс.)"};
constexpr Phrase kOnceUnlocked{"It applies once this toad is unlocked.",
                               "Улучшение заработает, когда эта жаба будет открыта."};

// What the player lacks is grey and struck through, so that more than its colour tells it apart.
void show(const Ref<Label>& label, const std::string& text, bool enough) {
    // Colour and strike are set together on each write, so a label loses its mark once the player
    // has enough.
    if (label) {
        label->setText(text);
        label->color = enough ? kEnough : kMissing;
        label->struck = !enough;
    }
}

} // namespace

void ToadUnlockHandler::onCreate() {
    zh.reset(scene().findWithTag("Player"));
    const auto key = keys::toadLevel(index);
    key.initialise(settings(), 1);
    toad_level = key.get(settings());
    // A save edited by hand (or a table shortened since) may name a level the tables lack.
    const int top = std::max(1, highestLevel());
    if (toad_level < 1 || toad_level > top) {
        log().info(key.name() + " holds " + std::to_string(toad_level) + ", outside levels 1 to " +
                   std::to_string(top) + " of toad " + std::to_string(index) + "; it counts as " +
                   std::to_string(std::clamp(toad_level, 1, top)));
        // With 4 entries in upgrade_cost the levels run from 1 to 3, so a stored 7 counts as 3.
        // Only the field is corrected here, not the stored number. The floor of 1 in top keeps
        // std::clamp's bounds in order when the table is empty and highestLevel() is -1.
        toad_level = std::clamp(toad_level, 1, top);
    }
}

// Late in the frame, so a screen opened by this frame's presses shows its labels filled at once.
void ToadUnlockHandler::onLateFrame() {
    const Shown now = current();
    // m_shown starts empty and so differs from any snapshot, which fills the labels on the first
    // call.
    if (now != m_shown) {
        refreshLabels();
        m_shown = now;
    }
}

// A change to upgrade_cost or max_weight_lvl alone does not show up here; a label that comes to
// depend on another value needs it added to Shown.
ToadUnlockHandler::Shown ToadUnlockHandler::current() const {
    const CoinCollector* purse = wallet();
    return {purse ? purse->coins : 0,
            playerLevel(),
            toad_level,
            coins_need,
            level_need,
            DisplayLanguage::isRussian(settings())};
}

// Null without a player or a wallet on it: Purchase::pay refuses that, while the labels count it
// as a balance of 0.
CoinCollector* ToadUnlockHandler::wallet() const {
    return zh ? zh->getComponent<CoinCollector>() : nullptr;
}

int ToadUnlockHandler::playerLevel() const {
    const Levels* levels = zh ? zh->getComponent<Levels>() : nullptr;
    return levels ? levels->level : 0;
}

ZhabaSelector* ToadUnlockHandler::selector() const {
    Object* holder = scene().findWithTag("ZhSelect");
    return holder ? holder->getComponent<ZhabaSelector>() : nullptr;
}

// A level outside the table takes the nearest entry: with weights 0, 10, 15, level 4 gives 15. The
// empty table is handled first because its last index, -1, would put std::clamp's bounds in the
// wrong order.
int ToadUnlockHandler::weightAt(int lvl) const {
    if (max_weight_lvl.empty()) {
        return 0;
    }
    return max_weight_lvl[static_cast<std::size_t>(
        std::clamp(lvl, 0, static_cast<int>(max_weight_lvl.size()) - 1))];
}

int ToadUnlockHandler::maxWeight() const {
    return weightAt(toad_level);
}

void ToadUnlockHandler::TryUnlock() {
    CoinCollector* purse = wallet();
    ZhabaSelector* roster = selector();
    // An owned toad is never sold twice, and the Wednesday toad not at all.
    if (purse == nullptr || roster == nullptr || !roster->isLocked(index) || !roster->isForSale(index)) {
        return;
    }
    // pay comes last because it takes the coins: a level that is too low, or a missing selector
    // above, must end the purchase before anything is charged.
    if (playerLevel() < level_need || !Purchase::pay(purse, coins_need)) {
        return;
    }
    unlock();
}

// Grants the toad without looking at price or player level; TryUnlock makes those checks before
// calling it.
void ToadUnlockHandler::unlock() {
    log().info("FA"); // the game's fixed log line as a toad is unlocked, word for word
    if (ZhabaSelector* roster = selector()) {
        roster->UnlockToad(index);
    }
}

void ToadUnlockHandler::tryUpgrade() {
    // The first test also guards the index: below the highest level, entry toad_level + 1 exists.
    // With 4 entries, level 1 pays upgrade_cost[2], and level 3 stops before reading past the end.
    // The lock is not consulted, so a locked toad can be upgraded too.
    if (toad_level >= highestLevel() ||
        !Purchase::pay(wallet(), upgrade_cost[static_cast<std::size_t>(toad_level + 1)])) {
        return;
    }
    ++toad_level;
    keys::toadLevel(index).set(settings(), toad_level);
}

// Describes toad_level as it stands, so it must run after tryUpgrade to report a level just
// bought. With weights 0, 10, 15, 25 and four prices, level 2 reads "Max carry weight: 15 (+10 if
// upgrade)".
void ToadUnlockHandler::getUpgradeInfo() {
    Object* holder = scene().findWithTag("Popup");
    Popup* popup = holder ? holder->getComponent<Popup>() : nullptr;
    if (popup == nullptr) {
        return;
    }
    const Settings& s = settings();
    std::string description = kMaxCarry.in(s) + std::to_string(maxWeight());
    if (toad_level < highestLevel()) {
        description += " (+" + std::to_string(weightAt(toad_level + 1) - maxWeight()) + kIfUpgraded.in(s);
    } else {
        description += kAtTop.in(s);
    }
    description += "\n";
    if (const ZhabaSelector* roster = selector(); roster != nullptr && roster->isLocked(index)) {
        description += kOnceUnlocked.in(s);
    }
    popup->show(kNowAtLevel.in(s) + std::to_string(toad_level), description);
}

void ToadUnlockHandler::refreshLabels() const {
    const Settings& s = settings();
    const CoinCollector* purse = wallet();
    const int balance = purse ? purse->coins : 0;
    show(coins, std::to_string(balance) + " / " + Plural::counted(s, coins_need, Plural::kCoins),
         balance >= coins_need);
    const int playerLvl = playerLevel();
    show(level, std::to_string(playerLvl) + " / " + std::to_string(level_need) + kLevel.in(s),
         playerLvl >= level_need);
    IfPresent::setText(toad_level_text, kToadLevel.in(s) + std::to_string(toad_level));
    // The same bound as in tryUpgrade: at the top level there is no next price to read, so a word
    // replaces it.
    IfPresent::setText(upgrade_cost_text,
                       toad_level < highestLevel()
                           ? std::to_string(upgrade_cost[static_cast<std::size_t>(toad_level + 1)])
                           : std::string(kTopLevel.in(s)));
    IfPresent::setText(max_weight_text, kCarries.in(s) + std::to_string(maxWeight()) + kKilograms.in(s));
}

void ToadUnlockHandler::reportSceneFaults(std::vector<std::string>& faults) const {
    const std::string where = object().path() + ": toad " + std::to_string(index) + ": ";
    // With fewer than two entries the highest level falls below 1, the lowest level onCreate
    // accepts.
    if (upgrade_cost.size() < 2) {
        faults.push_back(where +
                         "upgrade_cost needs entries up to level 1 at least (its length minus 1 is the "
                         "highest level), it has " +
                         std::to_string(upgrade_cost.size()));
    }
    // weightAt repeats the last weight past the end, so an upgrade to a level without its own
    // entry would cost coins and add no carrying weight.
    if (max_weight_lvl.size() < upgrade_cost.size()) {
        faults.push_back(where + "max_weight_lvl has " + std::to_string(max_weight_lvl.size()) +
                         " entries, shorter than upgrade_cost's " + std::to_string(upgrade_cost.size()) +
                         ": level " + std::to_string(highestLevel()) + " can be reached");
    }
    // A toad that needs a level past the last experience threshold can never be bought.
    const Object* player = scene().findWithTag("Player");
    // Five thresholds make levels 0 to 4, so a level_need of 5 is reported. Without a Levels
    // component on the player there is nothing to compare with, and the check is skipped.
    if (const Levels* levels = player ? player->getComponent<Levels>() : nullptr) {
        const int top = static_cast<int>(levels->hpVals.size()) - 1;
        if (level_need > top) {
            faults.push_back(where + "level_need " + std::to_string(level_need) +
                             " is past the highest level " + std::to_string(top) +
                             " of the player's experience thresholds");
        }
    }
}

} // namespace toad
