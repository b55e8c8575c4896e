#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// Sends the run's analytics events ("start_play", "death") and offers general logging to the
// rest of the game. Sits on the toad next to its controller, wallet, score and level.
class FirebaseLogger : public Component {
  public:
    ObjectRef zh; // the toad, found by the tag "Player" at creation

    // A run starts: remembers the wallet's balance and sends "start_play".
    void NewGame();
    // The run ended in death: sends "death" with the coins won and the distance.
    void Death();
    // An event with no parameters (bindable), with one string or one integer parameter.
    void Log(std::string s);
    void Log(const std::string& s, const std::string& par, const std::string& val);
    void Log(const std::string& s, const std::string& par, int val);

    void onCreate() override;

    int coinsFromGameStart() const { return coins_from_game_start; }

  private:
    int walletCoins() const;

    int coins_from_game_start = 0;
};

} // namespace toad
