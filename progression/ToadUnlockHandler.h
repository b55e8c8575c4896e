#pragma once

#include "platform/core/Component.h"

#include <optional>
#include <vector>

namespace toad {

class CoinCollector;
class Label;
class Levels;
class VirtualCamera;
class ZhabaSelector;

// One toad of the roster: what it costs to unlock (coins and player level), how much it carries
// at each of its upgrade levels and what each upgrade costs, and its place on the selection
// screen (lock marker, camera, labels, the arrows beside it while it is viewed).
class ToadUnlockHandler : public Component {
  public:
    bool isLock = false;             // not read: the lock lives in the selector and the save
    std::vector<int> upgrade_cost;   // [n]: price of level n - 1 to n; size - 1 = highest level
    std::vector<int> max_weight_lvl; // [n]: carry limit at level n, in kilograms
    int toad_level = 1;
    int index = 0;
    int coins_need = 0;
    int level_need = 0;
    Ref<Label> coins;
    Ref<Label> level;
    ObjectRef locker;
    Ref<VirtualCamera> cam;
    Ref<Label> staT;
    Ref<Label> toad_level_text;
    Ref<Label> upgrade_cost_text;
    Ref<Label> max_weight_text; // the carry limit at the toad's level
    ObjectRef ar1;
    ObjectRef ar2;

    // Buys the toad when the balance and the player's level are enough; nothing otherwise.
    void TryUnlock();
    void unlock();
    // Raises the toad's level when it is not at the top and the balance covers the next price.
    void tryUpgrade();
    void getUpgradeInfo();

    int highestLevel() const { return static_cast<int>(upgrade_cost.size()) - 1; }
    // The carry limit at the toad's level.
    int maxWeight() const;

    void onCreate() override;
    void onLateFrame() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    CoinCollector* wallet() const;
    int playerLevel() const;
    ZhabaSelector* selector() const;
    int weightAt(int lvl) const;
    void refreshLabels() const;

    ObjectRef zh; // the toad, tag "Player"

    // What the labels show, read from the wallet, the player's level, this toad's level and the
    // language: they are written again only when it changes, not every frame.
    struct Shown {
        int balance = 0;
        int playerLevel = 0;
        int toadLevel = 0;
        int coinsNeed = 0;
        int levelNeed = 0;
        bool russian = false;
        bool operator==(const Shown&) const = default;
    };
    Shown current() const;
    std::optional<Shown> m_shown;
};

} // namespace toad
