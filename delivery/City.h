#pragma once

#include "delivery/Item.h"
#include "delivery/SceneItem.h"
#include "delivery/SceneTask.h"
#include "delivery/TaskData.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

class MapU;
class WorldText;

// A city's marker on the map. The marker object's name is the city's name: it names the city's
// list files ("<name>" for its items, "<name>_tasks" for its open tasks) and is what
// "CurrentCity" and "TargetCity" store. The first time a city is shown it writes its defaults.
class City : public Component {
  public:
    std::vector<Ref<City>> connected; // the cities a journey from here can lead to
    Ref<WorldText> tasks_count_text;
    std::vector<SceneTask> default_tasks;
    TaskDataList tasks;
    std::vector<SceneItem> default_items;
    ItemList items;
    ObjectRef map_u; // the map marker, found by its tag
    // Shown while this city is the current one, and while it is the target.
    ObjectRef current_look;
    ObjectRef target_look;

    static constexpr const char* kMapMarkerTag = "MapU";
    static constexpr float kDistanceFactor = 50;

    const std::string& cityName() const { return object().name(); }
    static std::string tasksFileName(const std::string& city) { return city + "_tasks"; }

    // The journey length between two markers: their distance in world units times `da`, rounded
    // half to even.
    static int getDistance(const City& a, const City& b, float da = kDistanceFactor);
    // Appends the items of the tasks that spawn theirs, each marked as belonging to its task; the
    // tasks' own items are marked the same way.
    void addItemsFromTasks(TaskDataList& n_tasks);
    // The defaults become the city's lists and files.
    void saveDefault();
    // Writes the items, then the tasks.
    void saveData();
    // Scrolls the map so that this marker sits at the map's anchor point.
    void scopeSelf();
    // Makes this city the target, when it is a neighbour of the current city.
    void targetSelf();
    // Makes this city the current one at once, neighbour or not.
    void tpSelf();

    bool isConnectedTo(const City& other) const;
    // The marker's count of open tasks, after a change to them.
    void showTasksCount();
    MapU* mapMarker() const;

    void onCreate() override;
    void onStart() override;
    void onLateFrame() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    void loadLists();
    void loadTasksBeside();
    bool setDamagedFileAside(const std::string& fileName, const std::string& fault);

    bool m_unreadable = false; // a list file of the city cannot be read now: none of them is written
};

} // namespace toad
