#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks a hat control of the selection screen; it has no behaviour of its own.
class HatSelector : public Component {};

} // namespace toad
