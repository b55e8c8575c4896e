#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <map>

namespace toad {

class Button;
class Component;
class Draggable;
class Object;
class Scene;

// Routes the mouse and touch to on-screen buttons, scrollbars and scroll panels; both act the
// same. Each pointer (the mouse, each finger, by an id the caller chooses) holds at most one
// button and one drag. Points are canvas coordinates (Renderer::windowToCanvas,
// Renderer::touchToCanvas).
//
//   pointer down: presses the button under the topmost element that takes the pointer, or, where
//                 no element does, the button of the topmost shape in the world under it
//   pointer move: drags a scrollbar at once; past `kDragThreshold` it drags the scroll panel
//                 under the pointer instead, letting go of the button without a click
//   pointer up:   releases the button that pointer holds, clicking it if still over it
// Where a pointer goes down on nothing that takes it while the ride's action control shows, it
// presses that control: the whole game area plays the ride, so one switch mapped to a click does.
class PointerInput {
  public:
    // Canvas units a pointer moves before a scroll panel takes it from a button.
    static constexpr float kDragThreshold = 12;
    // Canvas units a list scrolls for one notch of the mouse wheel.
    static constexpr float kWheelStep = 60;

    void pointerDown(Scene& scene, int pointer, Vec2 canvasPoint);
    void pointerMove(int pointer, Vec2 canvasPoint);
    void pointerUp(int pointer, Vec2 canvasPoint);
    // The mouse wheel at `canvasPoint`, in notches (positive away from the player, as SDL counts
    // them): the list under the pointer scrolls towards its start, or towards its end below zero.
    static void wheel(Scene& scene, Vec2 canvasPoint, float notches);
    // Releases every held button without a click (the window lost focus, the scene changes).
    void cancelAll();

    // The button a pointer at `canvasPoint` would press, or null.
    static Button* buttonAt(const Scene& scene, Vec2 canvasPoint);
    // The topmost element of the canvases that takes the pointer at `canvasPoint`, or null.
    static Object* canvasObjectAt(const Scene& scene, Vec2 canvasPoint);
    // The button of the topmost shape in the world under `canvasPoint`, or null.
    static Button* worldButtonAt(const Scene& scene, Vec2 canvasPoint);
    // What a pointer going down at `canvasPoint` would drag, or null: the draggable element at
    // or above the one that takes the pointer, else the topmost one under the point.
    static Component* draggableAt(const Scene& scene, Vec2 canvasPoint);

  private:
    struct Held {
        Ref<Button> button;
        Ref<Component> drag;
        Vec2 down{};
        Vec2 last{};
        bool dragging = false;
    };
    void drop(int pointer, bool click, Vec2 canvasPoint);
    static void beginDrag(Held& held, Vec2 canvasPoint);

    std::map<int, Held> m_held;
};

} // namespace toad
