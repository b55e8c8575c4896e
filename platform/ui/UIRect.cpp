/*
 * Finds an element's place by recursion: spaceOf climbs to the canvas, spaceIn adds one object at
 * a time on the way down, and place does the arithmetic. Layout rectangles stay unscaled, while
 * scale and offset map them onto the canvas; clips are already in canvas coordinates. Nothing is
 * cached, so a moved parent counts at the next call.
 */
#include "platform/ui/UIRect.h"

#include "platform/render/Letterbox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollPanel.h"

namespace toad {

TOAD_COMPONENT(UIRect) {
    t.field("anchorMin", &UIRect::anchorMin);
    t.field("anchorMax", &UIRect::anchorMax);
    t.field("pivot", &UIRect::pivot);
    t.field("sizeDelta", &UIRect::sizeDelta);
}

UiSpace UiSpace::canvas() {
    UiSpace space;
    space.layout = Rect{0, 0, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
    return space;
}

void UIRect::setAnchoredPosition(Vec2 p) {
    const Vec3 local = object().localPosition();
    object().setLocalPosition({p.x, p.y, local.z});
}

UiSpace UIRect::place(const UiSpace& parent) const {
    const Rect& area = parent.layout;
    const Vec2 low{area.x + area.w * anchorMin.x, area.y + area.h * anchorMin.y};
    const Vec2 high{area.x + area.w * anchorMax.x, area.y + area.h * anchorMax.y};
    // In a parent 400 wide, anchors 0 and 1 with a sizeDelta of -20 give 380; equal anchors leave
    // sizeDelta alone.
    const Vec2 size = high - low + sizeDelta;
    const Vec2 reference{low.x + (high.x - low.x) * pivot.x, low.y + (high.y - low.y) * pivot.y};
    const Vec2 pivotPoint = reference + anchoredPosition();

    UiSpace space;
    space.clipped = parent.clipped;
    space.clip = parent.clip;
    space.layout = {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
    // Scaling about the pivot, then the parent's map onto the canvas.
    const Vec3 s = object().localScale();
    space.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Keeps the pivot still: under an unscaled parent, pivot 100 and scale 2 give offset -100, so
    // 100 stays at 100 and 110 goes to 120.
    space.offset = {parent.offset.x + parent.scale.x * pivotPoint.x * (1 - s.x),
                    parent.offset.y + parent.scale.y * pivotPoint.y * (1 - s.y)};
    return space;
}

UiSpace UIRect::spaceOf(const Object& o) {
    if (o.getComponent<Canvas>() != nullptr || o.parent() == nullptr) {
        return UiSpace::canvas();
    }
    return spaceIn(o, spaceOf(*o.parent()));
}

UiSpace UIRect::spaceIn(const Object& o, const UiSpace& parent) {
    const UIRect* rect = o.getComponent<UIRect>();
    UiSpace space = rect != nullptr ? rect->place(parent) : parent;
    if (const ScrollPanel* panel = o.getComponent<ScrollPanel>();
        panel != nullptr && panel->clip && panel->isActive()) {
        // Done after placing, so the clip is the panel's own rectangle, narrowed by any clip
        // inherited from above.
        space.clipTo(space.onCanvas());
    }
    return space;
}

} // namespace toad
