#include "platform/ui/ScrollPanel.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(ScrollPanel) {
    t.field("content", &ScrollPanel::content);
    t.field("horizontal", &ScrollPanel::horizontal);
    t.field("vertical", &ScrollPanel::vertical);
    t.field("clip", &ScrollPanel::clip);
    t.field("worldMin", &ScrollPanel::worldMin);
    t.field("worldMax", &ScrollPanel::worldMax);
    t.op("ScrollToStart", &ScrollPanel::scrollToStart);
}

namespace {

// How far the content's near edge may move along one axis: a larger content keeps covering
// the viewport, a smaller one sits at the viewport's start.
float clampedShift(float shift, float viewLow, float viewHigh, float contentLow, float contentHigh,
                   bool startAtHigh) {
    const float low = contentLow + shift, high = contentHigh + shift;
    if (contentHigh - contentLow <= viewHigh - viewLow) {
        return startAtHigh ? viewHigh - contentHigh : viewLow - contentLow;
    }
    if (low > viewLow) {
        return viewLow - contentLow;
    }
    if (high < viewHigh) {
        return viewHigh - contentHigh;
    }
    return shift;
}

} // namespace

void ScrollPanel::scrollBy(Vec2 canvasDelta) {
    Object* moved = content.get();
    if (moved == nullptr) {
        return;
    }
    const Vec2 allowed{horizontal ? canvasDelta.x : 0, vertical ? canvasDelta.y : 0};
    if (moved->getComponent<UIRect>() != nullptr) {
        scrollCanvasContent(*moved, allowed);
    } else {
        scrollWorldContent(*moved, allowed);
    }
}

void ScrollPanel::wheel(float distance) {
    Object* moved = content.get();
    if (moved == nullptr || moved->getComponent<UIRect>() == nullptr) {
        return;
    }
    // The wheel turned away from the player shows what is above: the content moves down, or right.
    scrollCanvasContent(*moved, vertical ? Vec2{0, -distance} : Vec2{horizontal ? distance : 0, 0});
}

void ScrollPanel::scrollToStart() {
    if (Object* moved = content.get(); moved != nullptr && moved->getComponent<UIRect>() != nullptr) {
        // A shift far past the start is clamped back to it.
        scrollCanvasContent(*moved, {horizontal ? 1e9f : 0, vertical ? -1e9f : 0});
    }
}

void ScrollPanel::scrollCanvasContent(Object& moved, Vec2 canvasDelta) {
    const Rect view = UIRect::spaceOf(object()).onCanvas();
    const UiSpace contentSpace = UIRect::spaceOf(moved);
    const Rect area = contentSpace.onCanvas();
    Vec2 shift = canvasDelta;
    if (horizontal) {
        shift.x = clampedShift(shift.x, view.x, view.x + view.w, area.x, area.x + area.w, false);
    }
    if (vertical) {
        shift.y = clampedShift(shift.y, view.y, view.y + view.h, area.y, area.y + area.h, true);
    }
    // A canvas distance is the content's own distance times its parent's scale on the canvas.
    const UiSpace parentSpace =
        moved.parent() != nullptr ? UIRect::spaceOf(*moved.parent()) : UiSpace::canvas();
    UIRect& rect = *moved.getComponent<UIRect>();
    const Vec2 position = rect.anchoredPosition();
    rect.setAnchoredPosition(
        {position.x + shift.x / parentSpace.scale.x, position.y + shift.y / parentSpace.scale.y});
}

void ScrollPanel::scrollWorldContent(Object& moved, Vec2 canvasDelta) {
    const Camera* camera = Camera::current(scene());
    if (camera == nullptr) {
        return;
    }
    const float worldPerCanvas = camera->viewBounds().h / Letterbox::kCanvasHeight;
    const Vec3 from = moved.localPosition();
    Vec2 to{from.x + canvasDelta.x * worldPerCanvas, from.y + canvasDelta.y * worldPerCanvas};
    if (worldMin != worldMax) {
        to = {std::max(worldMin.x, std::min(to.x, worldMax.x)),
              std::max(worldMin.y, std::min(to.y, worldMax.y))};
    }
    moved.setLocalPosition({to.x, to.y, from.z});
}

} // namespace toad
