#pragma once

#include "platform/app/InputScript.h"

namespace toad {

class Engine;
class Object;

// Presses, releases or lets go of a button, or a bar (a scrollbar) where its handle shows the
// event's place from 0 to 1. False when the object is neither.
bool pressControl(Object& target, const InputEvent& event);

// Feeds a key, controller button or control event straight to the engine, as a recording took
// it; false (with a warning naming `where`) when no shown control has the event's name.
bool applyInputEvent(Engine& engine, const InputEvent& event, const std::string& where);

} // namespace toad
