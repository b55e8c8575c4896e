#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks an object whose volume comes from the stored settings; it carries no behaviour.
class VolumeByVar : public Component {};

} // namespace toad
