#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

class TileGenerator;
class UIManager;
class ZhabaController;

// A boss on the dunes. Its approach stops the toad, makes it unhurtable and switches the dunes to
// the boss's stretch, then carries the toad there with the boss's name on the red banner. The
// character manager starts the fight when the toad reaches the stretch and ends it, a win, when
// the toad leaves it: the banner says "Win", the reward is paid and the boss's stamp stored.
class Boss : public Component {
  public:
    static constexpr const char* kBoxName = "The box.";
    static constexpr const char* kPepeName = "Pepe the frog.";
    static constexpr int kBoxBiom = 1;
    static constexpr int kPepeBiom = 4;
    static constexpr float kApproachStop = 3.0f; // seconds the toad stands before it is carried
    static constexpr float kCarrySpeed = 150.0f;
    static constexpr float kBoxTopSpeed = 10.0f;
    static constexpr float kWinBanner = 3.0f; // seconds "Win" stays up
    static constexpr const char* kWinText = "Win";
    static constexpr const char* kWinTextRU = "Победа!";

    std::string boss_name = kBoxName;
    std::string boss_name_RU; // the name on the banner for a Russian player; empty: `boss_name`
    Ref<ZhabaController> ZH;
    Ref<TileGenerator> TG;
    Ref<UIManager> UM;
    int reward = 500;

    void EnterBoss();
    void MoveZhaba();
    void StartBoxFight();
    void StartPepeFight();
    void EndBoxFight();
    void EndPepeFight();
    void EndEndFight();

  private:
    // The banner in the player's language; the English text is also what the game logic knows.
    void showBanner(const std::string& english, const std::string& russian) const;
    void payAndCelebrate();
    int biomOfBoss() const;
};

} // namespace toad
