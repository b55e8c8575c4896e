/*
 * Adds scene-data tasks to a city, either all at once through addTasks or as a top-up from a pool
 * when the screen starts. Both paths convert the tasks and end in addToCity, which can first take
 * matching free items out of the city's list, then puts the tasks' items in, appends the tasks,
 * saves and refreshes the count shown.
 */
#include "delivery/TaskAdder.h"

#include "delivery/City.h"
#include "platform/log/Log.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(TaskAdder) {
    t.field("city", &TaskAdder::city);
    t.field("tasks", &TaskAdder::tasks);
    t.field("once_key", &TaskAdder::once_key);
    t.field("claim_items", &TaskAdder::claim_items);
    t.field("pool", &TaskAdder::pool);
    t.op("addTasks", &TaskAdder::addTasks);
    t.op("topUp", &TaskAdder::topUp);
}

void TaskAdder::addTasks() {
    if (!city) {
        log().info("addTasks: no city to add the tasks to");
        return;
    }
    if (!once_key.empty()) {
        // The flag is looked at only after the city check, so a call without a city does not use
        // up the single chance.
        const ComposedKey<int> added(once_key);
        if (added.get(settings()) != 0) {
            return;
        }
        added.set(settings(), 1);
    }
    addToCity(SceneTask::toTasks(tasks));
}

void TaskAdder::topUp() {
    if (!city || city->cityName() != WorldCities::current(settings(), log())) {
        return;
    }
    TaskDataList added;
    // With one task open and a minimum of two, the first pool task not open there brings the count
    // to two and the loop stops. If the pool runs out first, fewer stay open.
    int open = openTasks();
    for (const SceneTask& task : tasks) {
        if (open >= kFewestOpen) {
            break;
        }
        // This looks at the city's list and not at `added`, so the tasks of a pool need names that
        // differ.
        if (!isOpen(task.task_name)) {
            added.push_back(task.toTask());
            ++open;
        }
    }
    // With nothing to add, the city's files are not written again.
    if (!added.empty()) {
        addToCity(std::move(added));
    }
}

void TaskAdder::onStart() {
    if (pool) {
        topUp();
    }
}

void TaskAdder::addToCity(TaskDataList added) {
    if (claim_items) {
        // Claiming comes before the tasks' items are put in; otherwise the free item would stay
        // beside the marked one.
        claimOwnItems(added);
    }
    // Marked first, so that the tasks the city keeps carry their items marked too.
    city->addItemsFromTasks(added);
    city->tasks.insert(city->tasks.end(), added.begin(), added.end());
    city->saveData();
    city->showTasksCount();
}

void TaskAdder::claimOwnItems(const TaskDataList& added) {
    ItemList& own = city->items;
    for (const std::optional<TaskData>& task : added) {
        // A not_spawn task puts no items into the city's list, so taking a free one for it would
        // lose that item.
        if (!task || task->not_spawn || !task->items) {
            continue;
        }
        for (const std::optional<Item>& wanted : *task->items) {
            // The free one leaves the list; addItemsFromTasks puts it back marked for the task.
            const auto free = std::find_if(own.begin(), own.end(), [&](const std::optional<Item>& x) {
                return x && wanted && !x->is_in_task && x->name == wanted->name;
            });
            // Each wanted entry takes at most one free item. If a task wants two of a name and the
            // city has one free, that one is erased and the two marked ones come in, leaving two
            // and not three.
            if (free != own.end()) {
                own.erase(free);
            }
        }
    }
}

bool TaskAdder::isOpen(const std::string& taskName) const {
    // An absent task name equals no string, so a nameless task never counts as a match.
    return std::any_of(city->tasks.begin(), city->tasks.end(),
                       [&](const std::optional<TaskData>& t) { return t && t->task_name == taskName; });
}

int TaskAdder::openTasks() const {
    // Null entries are left out; the status of a task is not looked at, so being in the list is
    // what counts as open.
    return static_cast<int>(std::count_if(city->tasks.begin(), city->tasks.end(),
                                          [](const std::optional<TaskData>& t) { return t.has_value(); }));
}

} // namespace toad
