#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Draggable.h"
#include "platform/ui/UIGraphic.h"

namespace toad {

// A track with a handle that a pointer drags along it: `value` runs from 0 with the handle at
// the left (or the bottom, when `vertical`) to 1 at the other end. A press on the track jumps the
// handle there. `handleSize` is the handle's share of the track, 0 to 1. It catches the pointer.
class Scrollbar : public UIGraphic, public Draggable {
  public:
    float value = 0;
    float handleSize = 0.2f;
    bool vertical = false;
    Color trackColor{0, 0, 0, 0.4f};
    Color handleColor{1, 1, 1, 0.9f};
    Picture handlePicture;
    // Fired with the new value whenever a drag, a press or SetValue changes it.
    Event onValueChanged;

    // Bound in scene data as SetValue; clamped to 0..1.
    void setValue(float v);
    // Moves the value by `delta` and stops at the ends, as the step buttons beside a bar do.
    // Bound in scene data as StepBy.
    void stepBy(float delta) { setValue(value + delta); }
    // The value that puts the handle's centre nearest to a canvas point.
    float valueAt(Vec2 canvasPoint) const;
    // The canvas point at the middle of the handle when it shows `v`: a press there sets `v`.
    Vec2 pointFor(float v) const;
    // Where the handle sits on the canvas at the current value.
    Rect handleRect() const;

    bool dragsAtOnce() const override { return true; }
    void beginDrag(Vec2 canvasPoint) override { setValue(valueAt(canvasPoint)); }
    void dragTo(Vec2 canvasPoint, Vec2) override { setValue(valueAt(canvasPoint)); }

    void drawUi(DrawList& list, const UiSpace& space) override;

  private:
    Rect handleIn(const Rect& track) const;
};

} // namespace toad
