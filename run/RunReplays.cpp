/*
 * Marks where a run begins in the engine's recording and hands over a summary when it ends.
 * Started has to precede Keep, which subtracts the balance stored there from the present one. A
 * start state given through raceFrom waits until the next Started, so it must be set before that
 * call.
 */
#include "run/RunReplays.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "run/Score.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"

#include <utility>

namespace toad {

TOAD_COMPONENT(RunReplays) {
    t.field("zh", &RunReplays::zh);
    t.field("upgrades", &RunReplays::upgrades);
    t.op("Started", &RunReplays::Started);
    t.op("Keep", &RunReplays::Keep);
    t.op("Watch", &RunReplays::Watch);
}

void RunReplays::onCreate() {
    // A toad already set by the scene data is kept; the tag is searched only when there is none.
    if (!zh) {
        zh.reset(scene().findWithTag("Player"));
    }
}

int RunReplays::walletCoins() const {
    const CoinCollector* wallet = zh ? zh->getComponent<CoinCollector>() : nullptr;
    return wallet ? wallet->coins : 0;
}

std::string RunReplays::route() const {
    return keys::currentCity.get(settings()) + "-" + keys::targetCity.get(settings());
}

std::string RunReplays::ride() const {
    std::string line = "toad " + std::to_string(keys::selectedToad.get(settings())) + ", hat " +
                       std::to_string(keys::selectedHat.get(settings()));
    // Levels follow in the order of `upgrades`, each as ", name level", so an empty list leaves
    // just the toad and hat.
    for (const std::string& upgrade : upgrades) {
        line += ", " + upgrade + " " + std::to_string(StoredKey<int>(upgrade).get(settings()));
    }
    return line;
}

void RunReplays::Started() {
    m_coinsAtStart = walletCoins();
    // The exchange empties the request, so one race start serves one run. Restoring comes before
    // the mark below, which therefore records the state the run really starts from.
    if (m_raceStart) {
        random().restore(*std::exchange(m_raceStart, std::nullopt));
    }
    engine().recorder().markRunStart(random().state());
}

void RunReplays::Keep() {
    const Score* score = zh ? zh->getComponent<Score>() : nullptr;
    Engine::SessionEnd end;
    end.route = route();
    end.label = keys::currentCity.get(settings()) + " -> " + keys::targetCity.get(settings());
    end.ride = ride();
    end.result.distance = score ? score->GetDist(zh.get()) : 0;
    // The score the player saw: the distance ridden with the points of the tricks on top.
    end.result.score = score ? end.result.distance + score->score : 0;
    // Spending during the run lowers this, below zero if it exceeds what was collected.
    end.result.coins = walletCoins() - m_coinsAtStart;
    if (zh) {
        end.result.x = zh->position().x;
        end.result.y = zh->position().y;
    }
    engine().endSession(end);
}

void RunReplays::Watch() {
    // Does nothing until a session has ended.
    if (const auto& session = engine().lastSessionEnded()) {
        engine().requestWatch(*session);
    }
}

} // namespace toad
