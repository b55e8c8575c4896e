/*
 * Check, deduction and sound come in that order, so a caller may hand over the goods as soon as
 * pay returns true.
 */
#include "progression/Purchase.h"

#include "interface/AudioManager.h"
#include "state/CoinCollector.h"

namespace toad {

namespace {

constexpr const char* kPaidSound = "coin";

} // namespace

bool Purchase::pay(CoinCollector* wallet, int price) {
    if (wallet == nullptr || wallet->coins < price) {
        return false;
    }
    wallet->ChangeCoins(-price);
    AudioManager::playEffect(kPaidSound);
    return true;
}

} // namespace toad
