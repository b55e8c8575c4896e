#pragma once

#include "delivery/Item.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toad {

// One task offered by a city. A new task sets nothing: strings and lists absent, numbers 0;
// tasks from the scene data carry lists (possibly empty).
struct TaskData {
    enum class TaskType : std::int32_t {
        delivery = 0,    // plain delivery
        do_tasks = 1,    // parent task, done when `tasks_left` of its sub-tasks are done
        in_do_tasks = 2, // sub-task of the parent named by `parent_city` and `parent_task`
    };
    enum class TaskStatus : std::int32_t {
        active = 0,
        complited = 1,
    };

    std::optional<std::string> task_name; // also names the "<task_name>_completed" setting
    std::optional<std::string> task_description;
    TaskStatus status = TaskStatus::active; // carried in list files only
    TaskType type = TaskType::delivery;
    std::optional<std::string> from;        // issuing city: holds the task, receives the reward items
    std::optional<std::string> target;      // city to deliver to
    std::optional<ItemList> items;          // still to be delivered; the task is done when it empties
    bool not_spawn = false;                 // the items are not put into the issuing city's item list
    std::int32_t tasks_left = 0;            // do_tasks: open sub-tasks
    std::optional<std::string> parent_city; // in_do_tasks: city whose task list holds the parent
    std::optional<std::string> parent_task; // in_do_tasks: the parent's task_name
    std::int32_t revard = 0;                // coins
    std::optional<ItemList> reward_items;   // added to the `from` city's items on completion

    bool operator==(const TaskData&) const = default;
};

// A list of tasks as list files hold it: an entry inside the list's size may be null.
using TaskDataList = std::vector<std::optional<TaskData>>;

} // namespace toad
