#pragma once

#include "delivery/SceneTask.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

class City;

// Hands a city new tasks from the scene data, in one of two ways.
//
// addTasks, when the scene data asks for it, adds all of `tasks`. It does not look for tasks the
// city already has: each call adds the tasks, and their items, again, unless `once_key` names a
// stored flag, which the first call sets and which stops every later one (a story's task).
//
// With `pool` set, `tasks` is the city's pool of trade that never runs out: whenever the screen
// starts with the player in that city and fewer than `kFewestOpen` of its tasks are open, the
// first pool tasks not open there now are added until that many are. A pool task that was done
// can so come back.
class TaskAdder : public Component {
  public:
    static constexpr int kFewestOpen = 2;

    Ref<City> city;
    std::vector<SceneTask> tasks;
    std::string once_key;
    // The tasks take their items from the city's own items that belong to no task (a reward paid
    // there earlier), spawning only those the city lacks.
    bool claim_items = false;
    bool pool = false;

    // Appends the tasks to the city's, puts their items into the city's items and saves both files.
    void addTasks();
    void topUp();

    // After every creation step: the city has read its files by then.
    void onStart() override;

  private:
    void addToCity(TaskDataList added);
    void claimOwnItems(const TaskDataList& added);
    bool isOpen(const std::string& taskName) const;
    int openTasks() const;
};

} // namespace toad
