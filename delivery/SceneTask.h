#pragma once

#include "delivery/SceneItem.h"
#include "delivery/TaskData.h"
#include "platform/core/Reflection.h"

#include <string>
#include <vector>

namespace toad {

TOAD_ENUM_NAMES(TaskData::TaskType, "delivery", "do_tasks", "in_do_tasks");
TOAD_ENUM_NAMES(TaskData::TaskStatus, "active", "complited");

// A task as the scene data writes it (a city's default tasks, the tasks a board adds): every
// string and both item lists present, possibly empty.
struct SceneTask {
    std::string task_name;
    std::string task_description;
    TaskData::TaskStatus status = TaskData::TaskStatus::active;
    TaskData::TaskType type = TaskData::TaskType::delivery;
    std::string from;
    std::string target;
    std::vector<SceneItem> items;
    bool not_spawn = false;
    int tasks_left = 0;
    std::string parent_city;
    std::string parent_task;
    int revard = 0;
    std::vector<SceneItem> reward_items;

    TaskData toTask() const;
    static TaskDataList toTasks(const std::vector<SceneTask>& entries);
};

} // namespace toad
