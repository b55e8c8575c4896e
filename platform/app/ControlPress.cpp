/*
 * Delivers one input event to the engine: keys and controller buttons go to its input, and control
 * events go to the object with the event's name. applyInputEvent() finds that object and
 * pressControl() works it as a button or a scrollbar. The pause is not consulted here; a caller
 * that has one decides first whether the event goes through.
 */
#include "platform/app/ControlPress.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Printable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"

namespace toad {

bool pressControl(Object& target, const InputEvent& e) {
    if (Button* button = target.getComponent<Button>()) {
        if (e.kind == InputEvent::Kind::Press) {
            button->press();
        } else {
            // True for Release, false for Cancel; a scrollbar ends its drag alike for both.
            button->release(e.kind == InputEvent::Kind::Release);
        }
        return true;
    }
    Scrollbar* bar = target.getComponent<Scrollbar>();
    if (bar == nullptr) {
        return false;
    }
    if (e.kind == InputEvent::Kind::Press) {
        bar->beginDrag(bar->pointFor(e.at));
    } else {
        bar->endDrag();
    }
    return true;
}

bool applyInputEvent(Engine& engine, const InputEvent& e, const std::string& where) {
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
        engine.input().keyDown(e.key);
        return true;
    case InputEvent::Kind::KeyUp:
        engine.input().keyUp(e.key);
        return true;
    case InputEvent::Kind::PadDown:
        engine.input().padDown(e.pad);
        return true;
    case InputEvent::Kind::PadUp:
        engine.input().padUp(e.pad);
        return true;
    case InputEvent::Kind::Swallow:
        engine.input().swallow(e.key);
        return true;
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Release:
    case InputEvent::Kind::Cancel: {
        Object* target = engine.scene().findByName(e.target);
        // pressControl() acts as part of this test, so it must stay last, after the null and
        // active checks.
        if (target == nullptr || !target->activeInHierarchy() || !pressControl(*target, e)) {
            engine.log().warning(where + ": no active control named '" + printable(e.target) + "'");
            return false;
        }
        return true;
    }
    // Nothing to feed to the engine: applyScriptedEvents() handles these kinds itself.
    case InputEvent::Kind::WindowAway:
    case InputEvent::Kind::WindowBack:
    case InputEvent::Kind::Step:
        return true;
    }
    return true;
}

} // namespace toad
