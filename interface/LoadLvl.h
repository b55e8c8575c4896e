#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// Replaces the current scene by another, for controls and events of the scene data.
class LoadLvl : public Component {
  public:
    std::string lvlName; // "Main", "Map", "Cargo" or "Tasks"

    void Load();
    void LoadByStr(std::string name);
    void SetStr(std::string name) { lvlName = std::move(name); }
};

} // namespace toad
