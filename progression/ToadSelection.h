#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks a toad's place on the selection screen; it has no behaviour of its own.
class ToadSelection : public Component {};

} // namespace toad
