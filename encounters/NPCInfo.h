#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// Marks a character on the dunes. When it starts it asks the toad's character manager whether it
// may live, and removes its object if not; a boss ("Box", "Pepe") registers with the manager.
class NPCInfo : public Component {
  public:
    std::string NPCName;
    ObjectRef zhabka; // the toad, which carries the character manager

    void onStart() override;
};

} // namespace toad
