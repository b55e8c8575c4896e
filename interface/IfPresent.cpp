/*
 * Tests each reference before using it, so callers can pass unset ones without a check of their
 * own.
 */
#include "interface/IfPresent.h"

#include "platform/core/Object.h"
#include "platform/ui/Label.h"

#include <utility>

namespace toad {

void IfPresent::setActive(const ObjectRef& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

void IfPresent::setText(const Ref<Label>& label, std::string text) {
    if (label) {
        label->setText(std::move(text));
    }
}

} // namespace toad
