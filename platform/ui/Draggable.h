#pragma once

#include "platform/core/Math.h"

namespace toad {

// An interface element that a pointer drags (a scroll panel, a scrollbar). Points are canvas
// coordinates. A drag that starts at once takes the pointer on its way down; the others take it
// once the pointer has moved far enough, so a button inside a scroll panel still clicks on a tap.
class Draggable {
  public:
    virtual ~Draggable() = default;
    virtual bool dragsAtOnce() const = 0;
    virtual void beginDrag(Vec2 canvasPoint) = 0;
    virtual void dragTo(Vec2 canvasPoint, Vec2 canvasDelta) = 0;
    virtual void endDrag() {}
    // The mouse wheel turned by `distance` canvas units over the element, positive away from the
    // player; only lists take it.
    virtual void wheel(float /*distance*/) {}
};

} // namespace toad
