/*
 * Requests a scene load by name, either the name passed in or the one kept in lvlName by SetStr.
 */
#include "interface/LoadLvl.h"

#include "platform/core/Engine.h"

namespace toad {

TOAD_COMPONENT(LoadLvl) {
    t.field("lvlName", &LoadLvl::lvlName);
    t.op("Load", &LoadLvl::Load);
    t.op("LoadByStr", &LoadLvl::LoadByStr);
    t.op("SetStr", &LoadLvl::SetStr);
}

void LoadLvl::Load() {
    LoadByStr(lvlName);
}

void LoadLvl::LoadByStr(std::string name) {
    engine().requestSceneLoad(name);
}

} // namespace toad
