#include "delivery/TaskAdder.h"

#include "delivery/City.h"
#include "platform/log/Log.h"

namespace toad {

TOAD_COMPONENT(TaskAdder) {
    t.field("city", &TaskAdder::city);
    t.field("tasks", &TaskAdder::tasks);
    t.op("addTasks", &TaskAdder::addTasks);
}

void TaskAdder::addTasks() {
    if (!city) {
        log().info("addTasks: no city to add the tasks to");
        return;
    }
    TaskDataList added = SceneTask::toTasks(tasks);
    // Marked first, so that the tasks the city keeps carry their items marked too.
    city->addItemsFromTasks(added);
    city->tasks.insert(city->tasks.end(), added.begin(), added.end());
    city->saveData();
}

} // namespace toad
