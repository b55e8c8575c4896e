#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks a control as a developer's tool (the coin button): it stays only when the game runs
// with `--dev`, and players never see it.
class DeveloperControl : public Component {
  public:
    void onCreate() override;
};

} // namespace toad
