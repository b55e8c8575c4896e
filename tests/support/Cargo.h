#pragma once

#include "delivery/Item.h"
#include "delivery/TaskData.h"

#include <cstdint>
#include <string>

namespace toad::testing {

// Items and tasks as the tests build them.
//
// An item named `name` of `weight` kilograms, its other texts absent as a new Item's are.
Item cargo(std::string name, std::int32_t weight);
// The same item as the scene data and the cities' lists describe one: every text set, empty where
// the item has none.
Item describedCargo(std::string name, std::int32_t weight);
// An item of the task `task` issued by `from` for `target`, as a city's list holds it.
Item taskCargo(std::string name, std::int32_t weight, std::string from, std::string target,
               std::string task = "");

// A delivery task named `name` carrying `items`: its reward list empty, its other texts absent.
TaskData task(std::string name, ItemList items);
// A delivery task from `from` to `target` paying `reward` coins and `rewards`, as the scene data
// describe one (an empty description).
TaskData task(std::string name, std::string from, std::string target, ItemList items, std::int32_t reward,
              ItemList rewards = {});

} // namespace toad::testing
