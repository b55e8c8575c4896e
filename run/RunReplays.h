#pragma once

#include "platform/core/Component.h"
#include "platform/core/Random.h"

#include <optional>
#include <string>
#include <vector>

namespace toad {

// Keeps every run as a replay: the engine records the scene's session; this tells it where the run
// itself begins (the play control), and hands over the game's account of it when it ends (a death,
// an arrival): the route, the toad, hat and upgrades it rode with, its score, distance and coins.
// Sits on the toad next to its score and wallet.
class RunReplays : public Component {
  public:
    ObjectRef zh;                      // the toad, found by the tag "Player" at creation
    std::vector<std::string> upgrades; // the shop's stored upgrade names, told in the ride's line

    // The play control was pressed: the run begins.
    void Started();
    // The run ended (a death, or the arrival): the session so far is kept.
    void Keep();
    // Plays the run just ridden again (the death screen's control).
    void Watch();
    // The next run rides the dunes of a recorded one: the random generator is put where it stood
    // when that run began.
    void raceFrom(Random::State start) { m_raceStart = start; }

    void onCreate() override;

  private:
    std::string route() const;
    std::string ride() const;
    int walletCoins() const;

    int m_coinsAtStart = 0;
    std::optional<Random::State> m_raceStart;
};

} // namespace toad
