#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks the object that holds the bosses' shared pieces in the scene data; it has no behaviour.
class BossManager : public Component {};

} // namespace toad
