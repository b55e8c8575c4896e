/*
 * Turns pointer positions into a value from 0 to 1 and back, and draws the handle over its track.
 * valueAt and pointFor are inverses and handleIn places the drawn handle, so the three must keep
 * the same handle length and travel. Drags, steps and SetValue all go through setValue, which
 * fires the event.
 */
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
    t.field("onValueChanged", &Scrollbar::onValueChanged);
    t.op("SetValue", &Scrollbar::setValue);
    t.op("StepBy", &Scrollbar::stepBy);
}

void Scrollbar::setValue(float v) {
    const float next = clamp01(v);
    // An unchanged value fires nothing, so a handler that sets the same value again does not loop.
    if (next == value) {
        return;
    }
    value = next;
    onValueChanged.fire(ArgValue{value});
}

float Scrollbar::valueAt(Vec2 canvasPoint) const {
    const Rect track = UIRect::spaceOf(object()).onCanvas();
    const float length = vertical ? track.h : track.w;
    const float handle = length * clamp01(handleSize);
    const float travel = length - handle;
    // A handle as long as its track has nowhere to go; keeping the value avoids dividing by zero.
    if (travel <= 0) {
        return value;
    }
    const float along = vertical ? canvasPoint.y - track.y : canvasPoint.x - track.x;
    // Half a handle is taken off because the value follows the handle's centre. With a track of
    // 200 and handleSize 0.2, the handle is 40 and the travel 160, so a point 100 along gives (100
    // - 20) / 160 = 0.5.
    return clamp01((along - handle * 0.5f) / travel);
}

Vec2 Scrollbar::pointFor(float v) const {
    const Rect track = UIRect::spaceOf(object()).onCanvas();
    const float length = vertical ? track.h : track.w;
    const float handle = length * clamp01(handleSize);
    const float along = handle * 0.5f + clamp01(v) * (length - handle);
    return vertical ? Vec2{track.x + track.w * 0.5f, track.y + along}
                    : Vec2{track.x + along, track.y + track.h * 0.5f};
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
