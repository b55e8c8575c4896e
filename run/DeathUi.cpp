/*
 * Runs the screen on which second lives are bought, granted and used, and moves its marker lines.
 * The count lives in the toad controller (secondLifes) and each change is copied to the settings
 * at once. Texts and controls are rebuilt from the controller and the wallet every frame, so
 * nothing shown has to be updated by hand when coins or lives change.
 */
#include "run/DeathUi.h"

#include "interface/Phrase.h"
#include "interface/Plural.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(DeathUi) {
    t.field("slCost", &DeathUi::slCost);
    t.field("lnVals", &DeathUi::lnVals);
    t.field("lines", &DeathUi::lines);
    t.field("ZH", &DeathUi::ZH);
    t.field("lineTexts", &DeathUi::lineTexts);
    t.field("textBSL", &DeathUi::textBSL);
    t.field("textUseSL", &DeathUi::textUseSL);
    t.field("buyControl", &DeathUi::buyControl);
    t.field("buyColor", &DeathUi::buyColor);
    t.field("buyShortColor", &DeathUi::buyShortColor);
    t.field("useControl", &DeathUi::useControl);
    t.field("useColor", &DeathUi::useColor);

    t.op("PrepareDeathScreen", &DeathUi::PrepareDeathScreen);
    t.op("BuyLife", &DeathUi::BuyLife);
    t.op("FreeLife", &DeathUi::FreeLife);
    t.op("UseSeconLife", &DeathUi::UseSeconLife);
}

namespace {

constexpr Phrase kBuy{"Buy\n(", "Купить\n("};
constexpr Phrase kUse{"Use\n(", "Взять\n("};
constexpr Phrase kLeft{" left)", " в запасе)"};

} // namespace

void DeathUi::onFrame() {
    PrepareDeathScreen();
    for (std::size_t i = 0; i < lines.size() && i < lnVals.size(); ++i) {
        if (lines[i]) {
            // Maps a value of 0 to 1 onto the line's width around its centre: 0 gives
            // -bigLineSize, 0.5 gives 0 and 1 gives +bigLineSize.
            const float x = (lnVals[i] * 2 - 1) * bigLineSize;
            const Vec3 p = lines[i]->localPosition();
            lines[i]->setLocalPosition({x, 0, p.z});
        }
    }
}

// Only stores the value; the line itself moves on the next onFrame. A number outside lnVals is
// ignored.
void DeathUi::SetLine(int n, float val) {
    if (n >= 0 && static_cast<std::size_t>(n) < lnVals.size()) {
        lnVals[static_cast<std::size_t>(n)] = val;
    }
}

void DeathUi::SetLineNumber(int n, int distance) {
    if (n >= 0 && static_cast<std::size_t>(n) < lineTexts.size() && lineTexts[static_cast<std::size_t>(n)]) {
        lineTexts[static_cast<std::size_t>(n)]->setText(std::to_string(distance));
    }
}

void DeathUi::PrepareDeathScreen() {
    const Settings& s = settings();
    if (textBSL) {
        textBSL->setText(kBuy.in(s) + Plural::counted(s, slCost, Plural::kCoins) + ")");
    }
    if (textUseSL && ZH) {
        textUseSL->setText(kUse.in(s) + std::to_string(ZH->secondLifes) + kLeft.in(s));
    }
    showWhetherBuyable();
    showWhetherUsable();
}

void DeathUi::showWhetherBuyable() {
    if (!buyControl) {
        return;
    }
    const CoinCollector* wallet = ZH ? ZH->object().getComponent<CoinCollector>() : nullptr;
    // Without a toad or a wallet the control counts as unavailable. Having exactly slCost coins is
    // enough.
    showAvailable(*buyControl, wallet != nullptr && wallet->coins >= slCost, buyColor);
}

void DeathUi::showWhetherUsable() {
    if (useControl) {
        showAvailable(*useControl, ZH && ZH->secondLifes > 0, useColor);
    }
}

// Both controls share buyShortColor as their greyed colour; only the available colour differs.
void DeathUi::showAvailable(Button& control, bool available, Color color) const {
    control.interactable = available;
    if (Image* face = control.object().getComponent<Image>()) {
        face->color = available ? color : buyShortColor;
    }
}

void DeathUi::BuyLife() {
    CoinCollector* wallet = ZH ? ZH->object().getComponent<CoinCollector>() : nullptr;
    // Tests the price again, so the purchase does not depend on the button having been greyed in
    // time.
    if (wallet != nullptr && wallet->coins >= slCost) {
        ++ZH->secondLifes;
        storeSecondLives();
        wallet->AddCoins(-slCost);
    }
    PrepareDeathScreen();
}

void DeathUi::FreeLife() {
    if (ZH) {
        ++ZH->secondLifes;
        storeSecondLives();
    }
    PrepareDeathScreen();
}

void DeathUi::UseSeconLife() {
    if (!ZH || ZH->secondLifes <= 0) {
        return;
    }
    --ZH->secondLifes;
    // Stored before Continue, so the spent life is already in the settings when the run resumes.
    storeSecondLives();
    ZH->Continue();
    PrepareDeathScreen();
}

// Uses ZH without a test, so callers must have checked it first.
void DeathUi::storeSecondLives() {
    keys::secondLives.set(settings(), ZH->secondLifes);
}

} // namespace toad
