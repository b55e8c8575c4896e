#pragma once

namespace toad {

class CoinCollector;

// A purchase in the shop or on the toads' screen: the price is taken from the wallet only when the
// balance covers it, and a purchase that goes through rings like coins picked up on the dunes.
class Purchase {
  public:
    // False, taking nothing, without a wallet or when the balance is short.
    static bool pay(CoinCollector* wallet, int price);
};

} // namespace toad
