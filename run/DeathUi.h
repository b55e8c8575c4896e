#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

class Label;
class ZhabaController;

// The death screen: a bar comparing the best distance with this run's, and the controls that
// buy, grant and use second lives.
class DeathUi : public Component {
  public:
    static constexpr float bigLineSize = 225;

    int slCost = 50;
    std::vector<float> lnVals;
    std::vector<ObjectRef> lines;
    Ref<ZhabaController> ZH;
    Ref<Label> textBSL;
    Ref<Label> textUseSL;

    // Marker `n` of the bar goes to `val`, 0 the left end and 1 the right end.
    void SetLine(int n, float val);
    void PrepareDeathScreen();
    void BuyLife();
    void FreeLife();
    void UseSeconLife();

    void onFrame() override;

  private:
    void storeSecondLives();
};

} // namespace toad
