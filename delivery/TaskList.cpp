/*
 * Builds the task rows once, on creation: the current city's list is loaded, the example is cloned
 * for each task present, and the clone's TaskUI gets its task before its texts are refreshed. Each
 * frame the parent panel's height is set from the number of rows, so it follows the list.
 */
#include "delivery/TaskList.h"

#include "delivery/ItemsListUtility.h"
#include "delivery/TaskUI.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/UIRect.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

namespace toad {

TOAD_COMPONENT(TaskList) {
    t.field("example", &TaskList::example);
    t.field("parent", &TaskList::parent);
    t.field("offset", &TaskList::offset);
    t.field("ui_tasks", &TaskList::ui_tasks);
}

void TaskList::onCreate() {
    city = WorldCities::current(settings(), log());
    const ListLoad<TaskDataList> load = ItemsListUtility::loadTaskList(dataFolder(), log(), city + "_tasks");
    if (!example) {
        return;
    }
    for (const std::optional<TaskData>& task : load.list) {
        if (!task) {
            continue;
        }
        Object& row = scene().instantiate(*example, parent.get());
        row.setActive(true);
        // The list's size before this row is appended serves as its index: with offset 100, the
        // third row sits at y = -200.
        row.setLocalPosition({0, -offset * static_cast<float>(ui_tasks.size()), row.localPosition().z});
        if (auto* shown = row.getComponent<TaskUI>()) {
            shown->task = *task;
            shown->updateTexts();
        }
        ui_tasks.emplace_back(&row);
    }
}

void TaskList::onFrame() {
    if (auto* rect = parent ? parent->getComponent<UIRect>() : nullptr) {
        rect->sizeDelta = {0, offset * static_cast<float>(ui_tasks.size())};
    }
}

} // namespace toad
