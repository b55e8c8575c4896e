#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

class Label;

// A coin wallet. Its balance is stored under "Coins_" + id on every change, so wallets with the
// same id in different scenes share one balance. After each change `onCoinsValueChanged` fires;
// once `timeLeftMax` seconds pass without a change, `onTimeLeft` fires every frame.
class CoinCollector : public Component {
  public:
    int coins = 0;
    bool storeCoins = false;
    int id = 0;
    int coinMult = 1;
    std::vector<Ref<Label>> indicators;
    float timeLeftMax = 5;
    Event onCoinsValueChanged;
    Event onTimeLeft;

    int GetCoins() const { return coins; }
    // Adds `c` with no multiplier; the balance stops at the edges of the int range.
    void ChangeCoins(int c = 0);
    // The same as ChangeCoins: it adds, it does not assign.
    void SetCoins(int i = 0) { ChangeCoins(i); }
    // Spending (negative) is never multiplied; gains are multiplied by `coinMult`.
    void AddCoins(int i = 1);

    void onCreate() override;
    void onFrame() override;

    float timeLeft() const { return m_timeLeft; }

  private:
    float m_timeLeft = 0;
};

} // namespace toad
