#pragma once

#include "platform/core/Component.h"

namespace toad {

// Prepares the analytics client whenever its object is created: the client checks what it
// depends on, and collection is switched on once that check is over, whatever its outcome.
class AppSrart : public Component {
  public:
    void onCreate() override;
};

} // namespace toad
