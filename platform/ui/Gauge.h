#pragma once

#include "platform/ui/UIGraphic.h"

namespace toad {

// A bar that shows a value from 0 to 1, filled from the left.
class Gauge : public UIGraphic {
  public:
    float value = 0;
    Color fillColor{0.2f, 0.8f, 0.3f, 1};
    Color backgroundColor{0, 0, 0, 0.5f};

    // Bound in scene data as SetValue.
    void setValue(float v) { value = clamp01(v); }

    void drawUi(DrawList& list, const UiSpace& space) override;
};

} // namespace toad
