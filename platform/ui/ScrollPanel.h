#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Draggable.h"
#include "platform/ui/UIRect.h"

namespace toad {

// A window onto content larger than itself: the element this sits on is the viewport, and a
// drag over it moves `content` (its own local position) along the axes allowed. Content laid
// out on the canvas (with a UIRect) is cut off at the viewport's edges (`clip`) and kept
// covering the viewport where it is larger than it; content smaller than the viewport stays at
// the viewport's top-left. Content in the world (no UIRect, like a map) moves with the pointer
// at the current camera's scale, within `worldMin` and `worldMax` when those differ.
class ScrollPanel : public Component, public Draggable {
  public:
    ObjectRef content;
    bool horizontal = true;
    bool vertical = true;
    bool clip = true;
    Vec2 worldMin{};
    Vec2 worldMax{};

    // Moves the content by a distance in canvas units, as a drag does.
    void scrollBy(Vec2 canvasDelta);
    // Back to the start: the content's top-left at the viewport's top-left.
    void scrollToStart();

    bool dragsAtOnce() const override { return false; }
    void beginDrag(Vec2) override {}
    void dragTo(Vec2, Vec2 canvasDelta) override { scrollBy(canvasDelta); }
    // A list on the canvas scrolls along its one axis, as the wheel turns; content in the world
    // (the map) keeps still, so the wheel never throws the map off.
    void wheel(float distance) override;

  private:
    void scrollCanvasContent(Object& moved, Vec2 canvasDelta);
    void scrollWorldContent(Object& moved, Vec2 canvasDelta);
};

} // namespace toad
