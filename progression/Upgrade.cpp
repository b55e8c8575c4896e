/*
 * Runs one shop upgrade bought in stages, from -1 (nothing bought) to maxStage - 1. onStart loads
 * the stage stored under saveName, fits it to the range, then fills the boxes, the button text and
 * the controller's values from it. Buy pays, advances and stores the stage. The button's text, its
 * enabled state and the charge all take their price from nextPrice, so they agree.
 */
#include "progression/Upgrade.h"

#include "interface/Phrase.h"
#include "interface/Plural.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/Purchase.h"
#include "run/FirebaseLogger.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "state/StoredKey.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(Upgrade) {
    t.field("DBG", &Upgrade::DBG);
    t.field("saveName", &Upgrade::saveName);
    t.field("stage", &Upgrade::stage);
    t.field("maxStage", &Upgrade::maxStage);
    t.field("values", &Upgrade::values);
    t.field("costs", &Upgrade::costs);
    t.field("boxes", &Upgrade::boxes);
    t.field("btnSt", &Upgrade::btnSt);
    t.field("maxGO", &Upgrade::maxGO);
    t.field("buyControl", &Upgrade::buyControl);
    t.field("buyColor", &Upgrade::buyColor);
    t.field("shortColor", &Upgrade::shortColor);
    t.field("forRS", &Upgrade::forRS);
    t.field("forHP", &Upgrade::forHP);
    t.field("forAC", &Upgrade::forAC);
    t.field("forSL", &Upgrade::forSL);
    t.field("forMS", &Upgrade::forMS);
    t.field("forMC", &Upgrade::forMC);
    t.op("Buy", &Upgrade::Buy);
    t.op("SetBonus", &Upgrade::SetBonus);
    t.op("SetBoxes", &Upgrade::SetBoxes);
    t.op("SetName", &Upgrade::SetName);
}

namespace {

constexpr const char* kEvent = "Upgrade";
constexpr Phrase kBuy{"Buy ", "Купить "};
constexpr Phrase kAllBought{"(Max)", "(макс.)"};

} // namespace

void Upgrade::onStart() {
    Object* player = scene().findWithTag("Player");
    ZH.reset(player ? player->getComponent<ZhabaController>() : nullptr);
    CN.reset(player ? player->getComponent<CoinCollector>() : nullptr);
    const StoredKey<int> key(saveName);
    key.initialise(settings(), -1);
    stage = key.get(settings());
    // A save edited by hand (or a shop shortened since) may hold a stage the tables lack.
    if (stage < -1 || stage > maxStage - 1) {
        log().info(saveName + " holds stage " + std::to_string(stage) + ", outside -1 to " +
                   std::to_string(maxStage - 1) + "; it counts as " +
                   std::to_string(std::clamp(stage, -1, maxStage - 1)));
        // With maxStage 5, a stored 9 counts as 4 and a stored -3 as -1. Only the field changes
        // here, not the save.
        stage = std::clamp(stage, -1, maxStage - 1);
    }
    // All three read stage, so they must follow the correction above.
    SetBoxes();
    SetName();
    SetBonus();
}

void Upgrade::onFrame() {
    SetName(); // the price follows a switch of the display language
    showWhetherAffordable();
    if (DBG) {
        SetBonus();
    }
}

// values[0] applies before the first purchase, so stage 2 reads values[3]. Past the end of a short
// table the last value stays in force.
float Upgrade::valueInForce() const {
    if (values.empty()) {
        return 0;
    }
    return values[static_cast<std::size_t>(std::clamp(stage + 1, 0, static_cast<int>(values.size()) - 1))];
}

void Upgrade::SetBonus() {
    // Leaving on an empty table keeps the controller's own numbers; valueInForce would otherwise
    // put 0 in their place.
    if (!ZH || values.empty()) {
        return;
    }
    const float v = valueInForce();
    if (forRS) {
        ZH->rotationSpeed = v;
    }
    if (forHP) {
        ZH->hpMax = roundHalfEven(v);
    }
    if (forAC) {
        ZH->speedUp = v;
    }
    if (forSL) {
        ZH->heartSpawnChance = v;
    }
    if (forMS) {
        ZH->startMaxSpeed = static_cast<float>(roundHalfEven(v));
    }
    if (forMC) {
        ZH->megaCoinSpawnChance = v;
    }
}

void Upgrade::SetBoxes() {
    // Box i stands for stage i: stage 1 shows boxes 0 and 1 and hides the rest up to maxStage.
    for (int i = 0; i < maxStage && static_cast<std::size_t>(i) < boxes.size(); ++i) {
        if (const ObjectRef& box = boxes[static_cast<std::size_t>(i)]) {
            box->setActive(i <= stage);
        }
    }
    if (maxGO) {
        maxGO->setActive(stage == maxStage - 1);
    }
}

// costs[n] is the price of reaching stage n, so at stage -1 the next price is costs[0]. No value
// means nothing can be bought, whether all is bought or the table has run out.
std::optional<int> Upgrade::nextPrice() const {
    if (allBought() || static_cast<std::size_t>(stage + 1) >= costs.size()) {
        return std::nullopt;
    }
    return costs[static_cast<std::size_t>(stage + 1)];
}

void Upgrade::SetName() {
    if (!btnSt) {
        return;
    }
    const Settings& s = settings();
    if (allBought()) {
        btnSt->setText(std::string(kBuy.in(s)) + kAllBought.in(s));
    } else if (const std::optional<int> price = nextPrice()) {
        // With stages left but no price for the next one, the button keeps the text it had.
        btnSt->setText(kBuy.in(s) + ("(" + Plural::counted(s, *price, Plural::kCoins) + ")"));
    }
}

void Upgrade::showWhetherAffordable() const {
    if (!buyControl) {
        return;
    }
    const std::optional<int> price = nextPrice();
    // A missing price or wallet counts as not affordable, which also disables the button.
    const bool affordable = price && CN && CN->coins >= *price;
    buyControl->interactable = affordable;
    if (Image* face = buyControl->object().getComponent<Image>()) {
        face->color = affordable ? buyColor : shortColor;
    }
}

void Upgrade::Buy() {
    const std::optional<int> price = nextPrice();
    // pay refuses a null wallet, so CN is set in everything below. The price is read before stage
    // moves, since nextPrice depends on it.
    if (!price || !Purchase::pay(CN.get(), *price)) {
        return;
    }
    ++stage;
    StoredKey<int>(saveName).set(settings(), stage);
    SetBoxes();
    SetName();
    if (FirebaseLogger* logger = CN->object().getComponent<FirebaseLogger>()) {
        logger->Log(kEvent, saveName, stage);
    }
}

void Upgrade::reportSceneFaults(std::vector<std::string>& faults) const {
    const std::string where = object().path() + ": upgrade '" + saveName + "': ";
    const auto need = [&](const char* table, std::size_t has, int wanted) {
        // The floor of 0 keeps a negative count from turning into a huge unsigned one.
        if (has < static_cast<std::size_t>(std::max(wanted, 0))) {
            faults.push_back(where + table + " has " + std::to_string(has) + " entries, " +
                             std::to_string(wanted) + " needed for " + std::to_string(maxStage) + " stages");
        }
    };
    // One more than the stages, for the value before any purchase: 5 stages need 6 values but 5
    // costs and 5 boxes.
    need("values", values.size(), maxStage + 1);
    need("costs", costs.size(), maxStage);
    need("boxes", boxes.size(), maxStage);
}

} // namespace toad
