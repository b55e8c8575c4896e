/*
 * Turns the toad's wallet, score and level, reached through `zh`, into analytics events; whatever
 * is absent is sent as 0. NewGame has to come before Death, because it stores the balance that
 * Death subtracts: without it the whole wallet would count as won. The Log overloads touch none of
 * this state.
 */
#include "run/FirebaseLogger.h"

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Scene.h"
#include "run/Score.h"
#include "run/ToadExperience.h"
#include "state/CoinCollector.h"

namespace toad {

TOAD_COMPONENT(FirebaseLogger) {
    t.field("zh", &FirebaseLogger::zh);
    t.op("NewGame", &FirebaseLogger::NewGame);
    t.op("Death", &FirebaseLogger::Death);
    // The cast picks the overload without parameters; the bare name would be ambiguous among the
    // three.
    t.op("Log", static_cast<void (FirebaseLogger::*)(std::string)>(&FirebaseLogger::Log));
}

void FirebaseLogger::onCreate() {
    zh.reset(scene().findWithTag("Player"));
}

int FirebaseLogger::walletCoins() const {
    const CoinCollector* wallet = zh ? zh->getComponent<CoinCollector>() : nullptr;
    return wallet ? wallet->coins : 0;
}

void FirebaseLogger::NewGame() {
    coins_from_game_start = walletCoins();
    const ToadExperience* experience = zh ? zh->getComponent<ToadExperience>() : nullptr;
    analytics().logEvent("start_play",
                         {{"coins", std::int64_t{walletCoins()}},
                          {"level", std::int64_t{experience ? experience->currentLevel() : 0}}});
}

// With 120 coins at the start, a wallet of 150 now sends 30 and one of 100 sends -20.
void FirebaseLogger::Death() {
    const Score* score = zh ? zh->getComponent<Score>() : nullptr;
    // Negative when more was spent during the run than was collected.
    const std::int64_t coinsWon = std::int64_t{walletCoins()} - coins_from_game_start;
    analytics().logEvent(
        "death", {{"coins", coinsWon}, {"distance", std::int64_t{score ? score->GetDist(zh.get()) : 0}}});
}

void FirebaseLogger::Log(std::string s) {
    analytics().logEvent(s, {});
}

void FirebaseLogger::Log(const std::string& s, const std::string& par, const std::string& val) {
    analytics().logEvent(s, {{par, val}});
}

void FirebaseLogger::Log(const std::string& s, const std::string& par, int val) {
    analytics().logEvent(s, {{par, std::int64_t{val}}});
}

} // namespace toad
