/*
 * Draws a background rectangle and over it a part as wide as the value's share: 200 units at 0.25
 * give 50.
 */
#include "platform/ui/Gauge.h"

#include "platform/render/DrawList.h"

namespace toad {

TOAD_COMPONENT(Gauge) {
    t.field("value", &Gauge::value);
    t.field("fillColor", &Gauge::fillColor);
    t.field("backgroundColor", &Gauge::backgroundColor);
    t.op("SetValue", &Gauge::setValue);
}

void Gauge::drawUi(DrawList& list, const UiSpace& space) {
    const Rect area = space.onCanvas();
    list.addCanvasRect(area, backgroundColor);
    // Clamped again because the public field can be set without setValue.
    const float filled = clamp01(value);
    if (filled > 0) {
        list.addCanvasRect({area.x, area.y, area.w * filled, area.h}, fillColor);
    }
}

} // namespace toad
