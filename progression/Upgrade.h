#pragma once

#include "platform/core/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace toad {

class Button;
class CoinCollector;
class Label;
class ZhabaController;

// One upgrade of the shop, bought in stages. The value of the stages bought goes into the
// flagged fields of the toad controller when the upgrade starts, so a purchase takes effect at
// the next start of the run scene (or at once with DBG, which applies it every frame).
class Upgrade : public Component {
  public:
    bool DBG = false;
    std::string saveName = "idName"; // stored-settings key, and the analytics parameter's name
    int stage = -1;                  // stages bought minus one
    int maxStage = 10;
    std::vector<float> values; // [stage + 1]: the value in force; maxStage + 1 entries
    std::vector<int> costs;    // [stage + 1]: the next stage's price; maxStage entries
    std::vector<ObjectRef> boxes;
    Ref<Label> btnSt;
    ObjectRef maxGO;
    // The Buy control: in `buyColor` while the next stage is affordable, else greyed in
    // `shortColor` and not pressable, its price still in view.
    Ref<Button> buyControl;
    Color buyColor{1, 1, 1, 1};
    Color shortColor{0.42f, 0.42f, 0.42f, 1};
    bool forRS = false; // spin speed
    bool forHP = false; // lives bought (the value rounded)
    bool forAC = false; // downhill acceleration
    bool forSL = false; // heart chance
    bool forMS = false; // starting top speed (the value rounded)
    bool forMC = false; // mega coin chance

    void Buy();
    void SetBonus();
    void SetBoxes();
    void SetName();

    bool allBought() const { return stage >= maxStage - 1; }
    // The coins the next stage costs; none once all are bought.
    std::optional<int> nextPrice() const;
    // The value of the stages bought.
    float valueInForce() const;

    void onStart() override;
    void onFrame() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    void showWhetherAffordable() const;

    Ref<ZhabaController> ZH;
    Ref<CoinCollector> CN;
};

} // namespace toad
