/*
 * Turns tasks written in the scene data into the TaskData records that cities hold and save.
 * toTasks converts a list in order through toTask, which passes the nested item lists on to
 * SceneItem.
 */
#include "delivery/SceneTask.h"

namespace toad {

// These names are the keys the scene data is read by, so their spelling, `revard` included, has to
// match it.
TOAD_RECORD(SceneTask) {
    t.field("task_name", &SceneTask::task_name);
    t.field("task_description", &SceneTask::task_description);
    t.field("status", &SceneTask::status);
    t.field("type", &SceneTask::type);
    t.field("from", &SceneTask::from);
    t.field("target", &SceneTask::target);
    t.field("items", &SceneTask::items);
    t.field("not_spawn", &SceneTask::not_spawn);
    t.field("tasks_left", &SceneTask::tasks_left);
    t.field("parent_city", &SceneTask::parent_city);
    t.field("parent_task", &SceneTask::parent_task);
    t.field("revard", &SceneTask::revard);
    t.field("reward_items", &SceneTask::reward_items);
}

// Assigning makes every optional field present: an empty parent_city becomes an empty string and
// an empty item list an empty list, neither of them absent. A field added to both records must be
// copied here too.
TaskData SceneTask::toTask() const {
    TaskData task;
    task.task_name = task_name;
    task.task_description = task_description;
    task.status = status;
    task.type = type;
    task.from = from;
    task.target = target;
    task.items = SceneItem::toItems(items);
    task.not_spawn = not_spawn;
    task.tasks_left = tasks_left;
    task.parent_city = parent_city;
    task.parent_task = parent_task;
    task.revard = revard;
    task.reward_items = SceneItem::toItems(reward_items);
    return task;
}

TaskDataList SceneTask::toTasks(const std::vector<SceneTask>& entries) {
    TaskDataList tasks;
    tasks.reserve(entries.size());
    for (const SceneTask& entry : entries) {
        tasks.emplace_back(entry.toTask());
    }
    return tasks;
}

} // namespace toad
