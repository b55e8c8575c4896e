#pragma once

#include "delivery/Item.h"

#include <string>

namespace toad {

// An item as the scene data writes it (a city's default items, a task's items): every string
// present, empty where the scene data gives none.
struct SceneItem {
    std::string name = "Default name";
    int weight = 10;
    std::string img_name;
    std::string from;
    std::string target;
    bool is_in_task = false;
    std::string task_name;

    Item toItem() const;
    static ItemList toItems(const std::vector<SceneItem>& entries);
};

} // namespace toad
