/*
 * Keeps one Held record per pointer id: pointerDown makes it, pointerMove turns it into a drag,
 * and drop or cancelAll ends it. Lookups ask the canvases first and turn to shapes in the world,
 * or to panels merely lying under the point, when no element catches it. Buttons and draggables
 * are held through Ref and checked again at each use. A button is released by beginDrag, drop or
 * cancelAll, and beginDrag empties the reference so that the later ones do not release it twice.
 */
#include "platform/ui/PointerInput.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Draggable.h"
#include "platform/ui/UIRect.h"

namespace toad {

namespace {

// Held keeps a draggable as a Component, so each use crosses over to its Draggable side here. Null
// and inactive components give null, which is why a panel hidden in the middle of a drag gets no
// more moves.
Draggable* draggableOf(Component* c) {
    return c != nullptr && c->isActive() ? dynamic_cast<Draggable*>(c) : nullptr;
}

Component* draggableOn(const Object& o) {
    for (const auto& c : o.components()) {
        if (draggableOf(c.get()) != nullptr) {
            return c.get();
        }
    }
    return nullptr;
}

// The nearest one wins: a press on a row inside a list climbs from the row to the panel that holds
// it.
Component* draggableAtOrAbove(const Object& o) {
    for (const Object* at = &o; at != nullptr; at = at->parent()) {
        if (Component* found = draggableOn(*at)) {
            return found;
        }
    }
    return nullptr;
}

// The ride's action control, when one shows.
Button* shownActionControl(const Scene& scene) {
    for (Button* button : scene.componentsOf<Button>()) {
        if (button->role == ButtonRole::Action && button->isActive() && button->interactable) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

Object* PointerInput::canvasObjectAt(const Scene& scene, Vec2 canvasPoint) {
    const std::vector<Canvas*> canvases = Canvas::canvasesOf(scene);
    // Walked from the back, so where two canvases both catch the point, the later one in the list
    // wins.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Object* hit = (*it)->hitTest(canvasPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Button* PointerInput::worldButtonAt(const Scene& scene, Vec2 canvasPoint) {
    const Camera* camera = Camera::current(scene);
    if (camera == nullptr) {
        return nullptr;
    }
    const Rect view = camera->viewBounds();
    // The point's fraction of the canvas becomes the same fraction of the camera's view: halfway
    // across the canvas is view.x + view.w / 2.
    const Vec2 world{view.x + canvasPoint.x / Letterbox::kCanvasWidth * view.w,
                     view.y + canvasPoint.y / Letterbox::kCanvasHeight * view.h};
    Button* found = nullptr;
    int foundOrder = 0;
    for (Component* c : scene.stepList(kStepDraw)) {
        const auto* shape = dynamic_cast<const Shape*>(c);
        // Only a strictly lower order is skipped, so among equals the later in the draw list wins:
        // with orders 1, 3, 3, 2 all under the point, the second 3 is kept.
        if (shape == nullptr || !shape->isActive() || (found != nullptr && shape->order < foundOrder)) {
            continue;
        }
        Button* button = shape->object().getComponentInParent<Button>();
        if (button != nullptr && button->isActive() && shape->contains(world)) {
            found = button;
            foundOrder = shape->order;
        }
    }
    return found;
}

Button* PointerInput::buttonAt(const Scene& scene, Vec2 canvasPoint) {
    if (const Object* hit = canvasObjectAt(scene, canvasPoint)) {
        // Like a click on a button's own label or picture, the hit goes to the nearest
        // button at or above the element that caught it.
        Button* button = hit->getComponentInParent<Button>();
        // An element that catches the point without an active button ends the search with null, so
        // no button in the world beneath it is found. Whether the button is interactable is left
        // to the caller.
        return button != nullptr && button->isActive() ? button : nullptr;
    }
    return worldButtonAt(scene, canvasPoint);
}

Component* PointerInput::draggableAt(const Scene& scene, Vec2 canvasPoint) {
    if (const Object* hit = canvasObjectAt(scene, canvasPoint)) {
        return draggableAtOrAbove(*hit);
    }
    // Nothing takes the pointer here: a scroll panel whose viewport lies under it (a map over
    // the whole screen) still drags.
    Component* found = nullptr;
    for (const Canvas* canvas : Canvas::canvasesOf(scene)) {
        canvas->visit([&](Object& o, const UiSpace& space) {
            // The panel must lie under the point and not be cut off there by a clipping panel
            // above it. Each match replaces the one before, so the last visited wins.
            if (space.onCanvas().contains(canvasPoint) && space.shows(canvasPoint)) {
                if (Component* draggable = draggableOn(o)) {
                    found = draggable;
                }
            }
        });
    }
    return found;
}

void PointerInput::wheel(Scene& scene, Vec2 canvasPoint, float notches) {
    if (Draggable* draggable = draggableOf(draggableAt(scene, canvasPoint))) {
        // Two notches make 120 canvas units. No record is made, so the wheel works with no pointer
        // down.
        draggable->wheel(notches * kWheelStep);
    }
}

void PointerInput::pointerDown(Scene& scene, int pointer, Vec2 canvasPoint) {
    // A pointer that goes down again without having gone up lost its up event: let go.
    drop(pointer, false, canvasPoint);
    Held held;
    held.down = held.last = canvasPoint;
    held.drag.reset(draggableAt(scene, canvasPoint));
    // One of three things happens: a draggable that drags at once takes the pointer and no button
    // is looked for; otherwise the button under the point is pressed; failing both, the action
    // control. A scroll panel stays in held.drag beside a pressed button until the pointer has
    // moved far enough.
    if (Draggable* draggable = draggableOf(held.drag.get());
        draggable != nullptr && draggable->dragsAtOnce()) {
        beginDrag(held, canvasPoint);
    } else if (Button* button = buttonAt(scene, canvasPoint);
               button != nullptr && button->interactable && !button->isPressed()) {
        // A button another pointer already holds is not taken again, so the second finger coming
        // up does not release the first one's press.
        button->press();
        held.button.reset(button);
    } else if (Button* action = held.drag ? nullptr : shownActionControl(scene);
               button == nullptr && action != nullptr && !action->isPressed()) {
        // A disabled or already pressed button under the point leaves `button` set, so the press
        // does not pass on to the action control. A draggable under the point keeps it from being
        // pressed too.
        action->press();
        held.button.reset(action);
    }
    if (held.button || held.drag) {
        // A pointer that took nothing is not stored; its later moves and its release find no
        // record and do nothing.
        m_held[pointer] = held;
    }
}

void PointerInput::beginDrag(Held& held, Vec2 canvasPoint) {
    held.dragging = true;
    if (Button* button = held.button.get()) {
        button->release(false);
    }
    held.button.reset();
    if (Draggable* draggable = draggableOf(held.drag.get())) {
        draggable->beginDrag(canvasPoint);
    }
}

void PointerInput::pointerMove(int pointer, Vec2 canvasPoint) {
    const auto found = m_held.find(pointer);
    if (found == m_held.end()) {
        return;
    }
    Held& held = found->second;
    Draggable* draggable = draggableOf(held.drag.get());
    if (draggable == nullptr) {
        return;
    }
    if (!held.dragging) {
        // Measured straight from where the pointer went down, not along its path. From (100, 100),
        // a move to (108, 108) is about 11.3 and still a press; (109, 109) is about 12.7 and
        // starts the drag.
        if ((canvasPoint - held.down).length() < kDragThreshold) {
            return;
        }
        beginDrag(held, held.last);
    }
    // Until a drag starts, held.last stays at the down point, so the first step carries the whole
    // distance, (9, 9) in that case, and the content catches up with the pointer.
    draggable->dragTo(canvasPoint, canvasPoint - held.last);
    held.last = canvasPoint;
}

void PointerInput::pointerUp(int pointer, Vec2 canvasPoint) {
    drop(pointer, true, canvasPoint);
}

void PointerInput::drop(int pointer, bool click, Vec2 canvasPoint) {
    const auto found = m_held.find(pointer);
    if (found == m_held.end()) {
        return;
    }
    // Copied and erased before the calls below, so the iterator is not needed after them and a
    // call back into this object would no longer find this pointer.
    const Held held = found->second;
    m_held.erase(found);
    if (Draggable* draggable = draggableOf(held.drag.get()); draggable != nullptr && held.dragging) {
        draggable->endDrag();
    }
    if (Button* button = held.button.get()) {
        // A button in the world stays clicked wherever the pointer comes up, short of a drag.
        const bool over = button->object().getComponent<UIRect>() == nullptr ||
                          UIRect::spaceOf(button->object()).onCanvas().contains(canvasPoint);
        // `click` is false when pointerDown drops a stale record, so a lost up event never counts
        // as a click.
        button->release(click && over);
    }
}

void PointerInput::cancelAll() {
    for (auto& [pointer, held] : m_held) {
        if (Button* button = held.button.get()) {
            button->release(false);
        }
        if (Draggable* draggable = draggableOf(held.drag.get()); draggable != nullptr && held.dragging) {
            draggable->endDrag();
        }
    }
    // A pointer still down is unknown from here on, until it goes down again.
    m_held.clear();
}

} // namespace toad
