#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <map>

namespace toad {

class Button;
class Scene;

// Routes the mouse and touch to on-screen buttons; both act the same. Each pointer (the mouse,
// each finger, by an id the caller chooses) holds at most one button. Points are canvas
// coordinates (Renderer::windowToCanvas, Renderer::touchToCanvas).
//
//   pointer down: presses the button under the topmost element that takes the pointer
//   pointer up:   releases the button that pointer holds, clicking it if still over it
class PointerInput {
  public:
    void pointerDown(Scene& scene, int pointer, Vec2 canvasPoint);
    void pointerUp(int pointer, Vec2 canvasPoint);
    // Releases every held button without a click (the window lost focus, the scene changes).
    void cancelAll();

    // The button a pointer at `canvasPoint` would press, or null.
    static Button* buttonAt(const Scene& scene, Vec2 canvasPoint);

  private:
    void drop(int pointer, bool click, Vec2 canvasPoint);

    std::map<int, Ref<Button>> m_held;
};

} // namespace toad
