#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toad {

// One piece of cargo. Absent strings (never set) differ from empty ones; items described in the
// scene data carry empty strings.
struct Item {
    std::optional<std::string> name = "Default name";
    std::int32_t weight = 10;            // kilograms
    std::optional<std::string> img_name; // key into an item row's picture table
    std::optional<std::string> from;     // city whose task list holds the item's task
    std::optional<std::string> target;   // city the item must be delivered to
    bool is_in_task = false;             // only items of a task can be delivered
    std::optional<std::string> task_name;

    // The same cargo: name, weight, origin and destination agree. Picture, task flag and task
    // name are not compared.
    static bool isEqual(const Item& a, const Item& b);

    bool operator==(const Item&) const = default;
};

// A list of items as list files hold it: an entry inside the list's size may be null.
using ItemList = std::vector<std::optional<Item>>;

} // namespace toad
