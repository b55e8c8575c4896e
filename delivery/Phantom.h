#pragma once

#include "platform/core/Component.h"

namespace toad {

// Two places the scene data keeps side by side (an area and a spot in it); no behaviour.
class Phantom : public Component {
  public:
    ObjectRef space;
    ObjectRef target;
};

} // namespace toad
