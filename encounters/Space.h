#pragma once

#include "platform/core/Component.h"

namespace toad {

class Animator;

// The altar's backdrop: the god of space appears while the player prays and goes again after.
class Space : public Component {
  public:
    Ref<Animator> god;

    void GodStart();
    void GodEnd();
};

} // namespace toad
