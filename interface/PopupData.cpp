/*
 * Registers both texts of a message under their field names for reflection.
 */
#include "interface/PopupData.h"

#include "platform/core/Reflection.h"

namespace toad {

TOAD_RECORD(PopupData) {
    t.field("title", &PopupData::title);
    t.field("description", &PopupData::description);
}

} // namespace toad
