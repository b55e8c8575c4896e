/*
 * Keeps a city's item and task lists and its place on the travel map. On creation it loads both
 * lists from the data folder, falls back to the scene's defaults where a file is missing or
 * damaged, and registers itself with the shared map marker if it is the current city. Start comes
 * after that, because the distance to the target needs the current city. A file that cannot be
 * read now blocks the city's writes, so its contents survive.
 */
#include "delivery/City.h"

#include "delivery/ImgLine.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/MapU.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/WorldText.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

namespace toad {

TOAD_COMPONENT(City) {
    t.field("connected", &City::connected);
    t.field("tasks_count_text", &City::tasks_count_text);
    t.field("default_tasks", &City::default_tasks);
    t.field("default_items", &City::default_items);
    t.field("map_u", &City::map_u);
    t.field("current_look", &City::current_look);
    t.field("target_look", &City::target_look);
    t.op("saveDefault", &City::saveDefault);
    t.op("saveData", &City::saveData);
    t.op("scopeSelf", &City::scopeSelf);
    t.op("targetSelf", &City::targetSelf);
    t.op("tpSelf", &City::tpSelf);
}

// Measured on the x and y axes only, scaled by `da` and rounded with halves going to the even
// number: cities at (0, 0) and (3, 4) are 5 apart, and with `da` at 0.5 the 2.5 becomes 2.
int City::getDistance(const City& a, const City& b, float da) {
    const Vec2 d = a.object().position().xy() - b.object().position().xy();
    const float scaled = d.length() * da;
    return roundHalfEven(scaled);
}

// Stamps each task item with its origin, target and task before copying it into the city's list.
// The cargo screen's delivery relies on these marks to tell an item that is due and to find its
// task file. It appends without looking for duplicates, so `items` must not hold the tasks' items
// yet.
void City::addItemsFromTasks(TaskDataList& n_tasks) {
    for (std::optional<TaskData>& task : n_tasks) {
        if (!task || task->not_spawn || !task->items) {
            continue;
        }
        for (std::optional<Item>& item : *task->items) {
            if (!item) {
                continue;
            }
            item->from = task->from;
            item->target = task->target;
            item->is_in_task = true;
            item->task_name = task->task_name;
            items.push_back(item);
        }
    }
}

void City::saveDefault() {
    log().info("Using default stuff in: " + cityName());
    // Both lists are replaced, not extended, before the task items are appended, so a repeated
    // call does not double anything.
    items = SceneItem::toItems(default_items);
    tasks = SceneTask::toTasks(default_tasks);
    addItemsFromTasks(tasks);
    saveData();
}

void City::saveData() {
    if (m_unreadable) {
        return; // what is on disk could not be read now: writing would put the map's guess over it
    }
    ItemsListUtility::saveListObj(dataFolder(), log(), items, cityName());
    ItemsListUtility::saveListObj(dataFolder(), log(), tasks, tasksFileName(cityName()));
}

void City::scopeSelf() {
    MapU* marker = mapMarker();
    Object* panel = marker != nullptr ? marker->map.get() : nullptr;
    if (panel == nullptr) {
        return;
    }
    const Vec3 here = object().localPosition();
    // Shifts the panel by the opposite of the city's own offset: a city at (120, -40) puts the
    // panel at (-120, 40), which brings the city to the centre when it sits directly on an
    // unscaled panel. The panel's depth is kept.
    panel->setLocalPosition({-here.x, -here.y, panel->localPosition().z});
}

void City::targetSelf() {
    MapU* marker = mapMarker();
    if (marker == nullptr || !marker->cur_city) {
        return;
    }
    City& current = *marker->cur_city;
    // The link is looked up in the current city's list, so a city that merely lists the current
    // one as its neighbour cannot be chosen.
    if (&current == this || !current.isConnectedTo(*this)) {
        return;
    }
    const int distance = getDistance(*this, current);
    keys::targetCity.set(settings(), cityName());
    keys::distanceToTargetCity.set(settings(), distance);
    marker->aimAt(*this, distance);
}

// Makes this the current city without asking for a connection, and leaves the chosen target as it
// is. The setting is written even when there is no marker.
void City::tpSelf() {
    if (MapU* marker = mapMarker()) {
        marker->cur_city.reset(this);
    }
    keys::currentCity.set(settings(), cityName());
    scopeSelf();
}

// Compares by identity, so an unset reference in the list matches nothing.
bool City::isConnectedTo(const City& other) const {
    for (const Ref<City>& neighbour : connected) {
        if (neighbour.get() == &other) {
            return true;
        }
    }
    return false;
}

// Null when no marker object is set or it has no MapU; callers check for both at once.
MapU* City::mapMarker() const {
    return map_u ? map_u->getComponent<MapU>() : nullptr;
}

void City::onCreate() {
    // A tagged marker in the scene takes precedence over the reference set in the field, which
    // stays only when none is found.
    if (Object* found = scene().findWithTag(kMapMarkerTag)) {
        map_u.reset(found);
    }
    loadLists();
    if (MapU* marker = mapMarker(); marker != nullptr && cityName() == WorldCities::current(settings())) {
        marker->cur_city.reset(this);
        scopeSelf();
    }
    showTasksCount();
}

void City::onStart() {
    // Every city has been set up by now, so the current one is known to the target's distance.
    MapU* marker = mapMarker();
    if (marker == nullptr) {
        return;
    }
    if (cityName() == WorldCities::target(settings())) {
        marker->target_city.reset(this);
        // Without a current city there is no distance to show, so the target is recorded but not
        // aimed at.
        if (marker->cur_city) {
            marker->aimAt(*this, getDistance(*this, *marker->cur_city));
        }
    }
    if (marker->cur_city.get() == this) {
        scopeSelf();
    }
}

// Derived afresh each frame from the marker, so whoever changes the current or target city need
// not update the looks. A city that is both shows only the current look.
void City::onLateFrame() {
    const MapU* marker = mapMarker();
    if (Object* look = current_look.get()) {
        look->setActive(marker != nullptr && marker->cur_city.get() == this);
    }
    if (Object* look = target_look.get()) {
        look->setActive(marker != nullptr && marker->target_city.get() == this &&
                        marker->cur_city.get() != this);
    }
}

// Settles the item file first, since its state decides what happens to the tasks. Only a refused
// file leaves the switch and goes on to the repair below.
void City::loadLists() {
    ListLoad<ItemList> loadedItems = ItemsListUtility::loadList(dataFolder(), log(), cityName());
    switch (loadedItems.status) {
    case ListLoadStatus::NoFile:
        saveDefault();
        return;
    case ListLoadStatus::Loaded:
        items = std::move(loadedItems.list);
        loadTasksBeside();
        return;
    case ListLoadStatus::Unreadable:
        // Not damage: the files stay as they are, and nothing of this city is written this time.
        m_unreadable = true;
        // The tasks are still loaded for the count on the map; the flag set above keeps them from
        // being written.
        loadTasksBeside();
        return;
    case ListLoadStatus::Refused:
        break;
    }
    // The item file is damaged: it is kept aside before the defaults take its place. The task
    // file, when it is whole, keeps the city's open tasks, and their items come with them.
    const bool movedAside = setDamagedFileAside(cityName(), loadedItems.error);
    // Has to come before the items are rebuilt, which takes the open tasks' items from `tasks`,
    // and before the check below, as it may set m_unreadable.
    loadTasksBeside();
    items = SceneItem::toItems(default_items);
    addItemsFromTasks(tasks);
    // If the damaged file could not be set aside, it stays in place and the defaults live in
    // memory only.
    if (movedAside && !m_unreadable) {
        ItemsListUtility::saveListObj(dataFolder(), log(), items, cityName());
    }
}

// Fills `tasks` only. Adding their items is left to the caller, which does so just when it
// rebuilds the item list.
void City::loadTasksBeside() {
    const std::string fileName = tasksFileName(cityName());
    ListLoad<TaskDataList> loadedTasks = ItemsListUtility::loadTaskList(dataFolder(), log(), fileName);
    if (loadedTasks.loaded()) {
        tasks = std::move(loadedTasks.list);
        return;
    }
    if (loadedTasks.status == ListLoadStatus::Unreadable) {
        m_unreadable = true;
        return;
    }
    // No task file beside the items (the cargo screen saved them first), or a damaged one: the
    // items stay, the default tasks are taken and written.
    const bool writable =
        loadedTasks.status == ListLoadStatus::NoFile || setDamagedFileAside(fileName, loadedTasks.error);
    log().info("Using default tasks in: " + cityName());
    tasks = SceneTask::toTasks(default_tasks);
    // A readable task file is not enough: when the item file was unreadable, the defaults are not
    // written either.
    if (writable && !m_unreadable) {
        ItemsListUtility::saveListObj(dataFolder(), log(), tasks, fileName);
    }
}

bool City::setDamagedFileAside(const std::string& fileName, const std::string& fault) {
    return ItemsListUtility::keepDamagedAside(dataFolder(), log(), fileName, fault).has_value();
}

void City::showTasksCount() {
    if (WorldText* label = tasks_count_text.get()) {
        // A city without tasks shows a blank label, not "0".
        label->setText(tasks.empty() ? std::string() : std::to_string(tasks.size()));
    }
}

void City::reportSceneFaults(std::vector<std::string>& faults) const {
    if (connected.empty()) {
        faults.push_back("city '" + cityName() +
                         "' has no neighbours: a journey from it could never choose a target");
    }
    for (const Ref<City>& neighbour : connected) {
        // Such a link could never be used, since targetSelf turns down the current city as a
        // target.
        if (neighbour.get() == this) {
            faults.push_back("city '" + cityName() + "' names itself as its own neighbour");
        }
    }
}

} // namespace toad
