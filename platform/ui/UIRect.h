#pragma once

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

#include <algorithm>
#include <cmath>

namespace toad {

// Where an interface element sits: its rectangle laid out in its parent's space, and the map
// from that space onto the canvas, which carries the scaling of the element and its ancestors
// (elements scale about their pivot; they do not rotate).
struct UiSpace {
    Rect layout;
    Vec2 scale{1, 1};
    Vec2 offset{};
    // Where a scroll panel above cuts the element off, on the canvas.
    bool clipped = false;
    Rect clip;

    Vec2 toCanvas(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect onCanvas() const {
        const Vec2 a = toCanvas(layout.min());
        const Vec2 b = toCanvas(layout.max());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // Whether a canvas point shows: inside any clip of the panels above.
    bool shows(Vec2 canvasPoint) const { return !clipped || clip.contains(canvasPoint); }
    // Cuts off what lies outside `area` from here down.
    void clipTo(const Rect& area) {
        clip = clipped ? clip.intersection(area) : area;
        clipped = true;
    }
    // The whole canvas, where the elements directly under a canvas are laid out.
    static UiSpace canvas();
};

// A rectangle on the canvas, laid out in its parent's rectangle. The anchors are fractions of
// the parent's rectangle; with both equal the element keeps its size (`sizeDelta`), and where
// they differ it stretches with the parent, `sizeDelta` adding to the anchored span. The
// anchored position, the offset of the pivot from the anchors' reference point, is the
// object's local position (x, y): code moves an element by setting that. The object's local
// scale scales the element and its children about the pivot.
class UIRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const { return object().localPosition().xy(); }
    void setAnchoredPosition(Vec2 p);

    // This element's space within its parent's.
    UiSpace place(const UiSpace& parent) const;
    // The space of `o` on its canvas: each UIRect from the canvas down to `o` places it; objects
    // without one take their parent's rectangle.
    static UiSpace spaceOf(const Object& o);
    // The space of `o`, a child of the element laid out in `parent`; a clipping scroll panel on
    // `o` cuts off what its children draw outside it.
    static UiSpace spaceIn(const Object& o, const UiSpace& parent);
    // This element's rectangle on the canvas.
    Rect canvasRect() const { return spaceOf(object()).onCanvas(); }
};

} // namespace toad
