/*
 * Passes the component's start and frame steps on to two events that scene data binds.
 */
#include "interface/EventsDude.h"

namespace toad {

TOAD_COMPONENT(EventsDude) {
    t.field("onStart", &EventsDude::onStartEvent);
    t.field("onUpdate", &EventsDude::onUpdate);
}

void EventsDude::onStart() {
    onStartEvent.fire();
}

void EventsDude::onFrame() {
    onUpdate.fire();
}

} // namespace toad
