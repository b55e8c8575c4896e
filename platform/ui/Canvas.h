#pragma once

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

#include <functional>
#include <vector>

namespace toad {

class Scene;
struct UiSpace;

// The root of an interface tree: a 1280x720 canvas, scaled to the output and letterboxed with
// the world view. Canvases draw over the world in ascending `sortOrder` (equal ones in the
// order they were made); a canvas inside another draws on its own.
class Canvas : public Component {
  public:
    int sortOrder = 0;

    // The active canvases of a scene, bottom first.
    static std::vector<Canvas*> canvasesOf(const Scene& scene);

    // Calls `fn` for every active object of this tree below the canvas, parents before their
    // children and siblings in order (the drawing order), with its space on the canvas.
    void visit(const std::function<void(Object&, const UiSpace&)>& fn) const;
    // The topmost object under `canvasPoint` that takes pointer input (a button, or a picture
    // that catches the pointer), or null.
    Object* hitTest(Vec2 canvasPoint) const;

    void onDraw(DrawList& list) override;
};

} // namespace toad
