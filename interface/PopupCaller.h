#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks a scene object as one that raises popups; it has no behaviour of its own.
class PopupCaller : public Component {};

} // namespace toad
