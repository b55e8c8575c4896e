/*
 * Keeps a coin balance in step with the stored settings and the labels that show it. AddCoins and
 * SetCoins both end in ChangeCoins, which saves, displays and announces the new balance and
 * restarts the countdown that onFrame runs down.
 */
#include "state/CoinCollector.h"

#include "platform/core/Math.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

#include <cstdint>
#include <string>

namespace toad {

TOAD_COMPONENT(CoinCollector) {
    t.field("coins", &CoinCollector::coins);
    t.field("storeCoins", &CoinCollector::storeCoins);
    t.field("id", &CoinCollector::id);
    t.field("coinMult", &CoinCollector::coinMult);
    t.field("indicators", &CoinCollector::indicators);
    t.field("timeLeftMax", &CoinCollector::timeLeftMax);
    t.field("onCoinsValueChanged", &CoinCollector::onCoinsValueChanged);
    t.field("onTimeLeft", &CoinCollector::onTimeLeft);
    t.op("ChangeCoins", &CoinCollector::ChangeCoins, 0);
    t.op("SetCoins", &CoinCollector::SetCoins, 0);
    t.op("AddCoins", &CoinCollector::AddCoins, 1);
}

void CoinCollector::onCreate() {
    if (storeCoins) {
        coins = keys::coins(id).get(settings());
        // Adding zero leaves the balance alone but fills the labels and fires the change event for
        // the loaded value.
        ChangeCoins(0);
    }
}

void CoinCollector::ChangeCoins(int c) {
    // Summed in 64 bits, so the sum cannot overflow before it is cut back to the int range.
    coins = saturatedInt(std::int64_t{coins} + c);
    keys::coins(id).set(settings(), coins);
    const std::string shown = std::to_string(coins);
    for (const auto& label : indicators) {
        if (label) {
            label->setText(shown);
        }
    }
    // Changes in the first second after a scene load (the wallet filling in) keep the display quiet.
    m_timeLeft = time().sinceLoad < 1.0 ? -1.0f : timeLeftMax;
    onCoinsValueChanged.fire();
}

void CoinCollector::AddCoins(int i) {
    ChangeCoins(i < 0 ? i : saturatedInt(std::int64_t{i} * coinMult));
}

void CoinCollector::onFrame() {
    m_timeLeft -= time().deltaTime;
    if (m_timeLeft < 0) {
        onTimeLeft.fire();
    }
}

} // namespace toad
