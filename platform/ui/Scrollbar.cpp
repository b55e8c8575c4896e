#include "platform/ui/Scrollbar.h"

#include "platform/render/DrawList.h"

namespace toad {

TOAD_COMPONENT(Scrollbar) {
    t.field("value", &Scrollbar::value);
    t.field("handleSize", &Scrollbar::handleSize);
    t.field("vertical", &Scrollbar::vertical);
    t.field("trackColor", &Scrollbar::trackColor);
    t.field("handleColor", &Scrollbar::handleColor);
    t.field("handlePicture", &Scrollbar::handlePicture);
    t.op("SetValue", &Scrollbar::setValue);
}

float Scrollbar::valueAt(Vec2 canvasPoint) const {
    const Rect track = UIRect::spaceOf(object()).onCanvas();
    const float length = vertical ? track.h : track.w;
    const float handle = length * clamp01(handleSize);
    const float travel = length - handle;
    if (travel <= 0) {
        return value;
    }
    const float along = vertical ? canvasPoint.y - track.y : canvasPoint.x - track.x;
    return clamp01((along - handle * 0.5f) / travel);
}

Rect Scrollbar::handleRect() const {
    return handleIn(UIRect::spaceOf(object()).onCanvas());
}

Rect Scrollbar::handleIn(const Rect& track) const {
    const float size = clamp01(handleSize);
    const float v = clamp01(value);
    if (vertical) {
        const float handle = track.h * size;
        return {track.x, track.y + (track.h - handle) * v, track.w, handle};
    }
    const float handle = track.w * size;
    return {track.x + (track.w - handle) * v, track.y, handle, track.h};
}

void Scrollbar::drawUi(DrawList& list, const UiSpace& space) {
    const Rect track = space.onCanvas();
    list.addCanvasRect(track, trackColor);
    list.addCanvasRect(handleIn(track), handleColor, &handlePicture);
}

} // namespace toad
