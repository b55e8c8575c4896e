/*
 * Maps a text's box from world units to the canvas through the view bounds and adds it to the draw
 * list as canvas text, skipping texts that are empty or well outside the view.
 */
#include "platform/render/WorldText.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(WorldText) {
    t.field("text", &WorldText::text);
    t.field("height", &WorldText::height);
    t.field("width", &WorldText::width);
    t.field("bold", &WorldText::bold);
    t.field("color", &WorldText::color);
    t.field("alignment", &WorldText::alignment);
    t.op("SetText", &WorldText::setText);
}

namespace {
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;
} // namespace

void WorldText::onDraw(DrawList& list) {
    const Rect& view = list.viewBounds();
    if (text.empty() || view.w <= 0 || view.h <= 0) {
        return;
    }
    const Vec3 scale = object().lossyScale();
    const float w = width * std::abs(scale.x), h = height * std::abs(scale.y);
    const Vec3 centre = object().position();
    // Allows a whole box size beyond each edge although the box reaches only half of that from its
    // centre: at width 20 a text goes once its centre is over 20 units outside.
    if (centre.x + w < view.x || centre.x - w > view.x + view.w || centre.y + h < view.y ||
        centre.y - h > view.y + view.h) {
        return;
    }
    const float toCanvasX = kCanvasWidth / view.w, toCanvasY = kCanvasHeight / view.h;
    const Rect onCanvas{(centre.x - w * 0.5f - view.x) * toCanvasX,
                        (centre.y - h * 0.5f - view.y) * toCanvasY, w * toCanvasX, h * toCanvasY};
    TextStyle style;
    // Whole canvas units keep the rendered text cached while the camera eases its size.
    style.fontSize = std::max(1, static_cast<int>(std::lround(h * toCanvasY)));
    style.bold = bold;
    style.color = color;
    style.align = alignment;
    // The canvas order is state of the shared list, so it is put back for whatever draws next.
    const int previous = list.canvasOrder();
    list.setCanvasOrder(kCanvasOrder);
    list.addCanvasText(onCanvas, text, style, 1.0f, weakSelf());
    list.setCanvasOrder(previous);
}

} // namespace toad
