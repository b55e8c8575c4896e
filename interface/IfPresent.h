#pragma once

#include "platform/core/Ref.h"

#include <string>

namespace toad {

class Label;

// Changes to objects and labels the scene data may leave unset: for a missing one each call does
// nothing, so a screen without, say, its hint label still works.
struct IfPresent {
    static void setActive(const ObjectRef& object, bool active);
    static void setText(const Ref<Label>& label, std::string text);
};

} // namespace toad
