#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks the interface of a screen's end in the scene data; it has no behaviour of its own.
class EndUi : public Component {};

} // namespace toad
