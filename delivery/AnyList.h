#pragma once

#include "delivery/Item.h"
#include "delivery/TaskData.h"

#include <string_view>
#include <variant>

namespace toad {

// What one list file holds: a list of items or a list of tasks.
using AnyList = std::variant<ItemList, TaskDataList>;

// "List<Item>" or "List<TaskData>".
inline std::string_view listTypeName(const AnyList& list) {
    return std::holds_alternative<ItemList>(list) ? "List<Item>" : "List<TaskData>";
}

} // namespace toad
