#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

class Button;
class Image;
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
    // The number of each marker of the bar, in the order of `lines`.
    std::vector<Ref<Label>> lineTexts;
    Ref<Label> textBSL;
    Ref<Label> textUseSL;
    // The buy control: greyed and not pressable while the wallet holds less than `slCost`.
    Ref<Button> buyControl;
    Color buyColor;
    Color buyShortColor{0.42f, 0.42f, 0.42f, 1};
    // The use control: greyed (in `buyShortColor`) and not pressable while no second life is left.
    Ref<Button> useControl;
    Color useColor;

    // Marker `n` of the bar goes to `val`, 0 the left end and 1 the right end.
    void SetLine(int n, float val);
    // Marker `n` of the bar is labelled with `distance`.
    void SetLineNumber(int n, int distance);
    void PrepareDeathScreen();
    void BuyLife();
    void FreeLife();
    void UseSeconLife();

    void onFrame() override;

  private:
    void showWhetherBuyable();
    void showWhetherUsable();
    // The control pressable and in `color` when `available`, else greyed and not pressable.
    void showAvailable(Button& control, bool available, Color color) const;
    void storeSecondLives();
};

} // namespace toad
