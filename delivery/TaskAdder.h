#pragma once

#include "delivery/SceneTask.h"
#include "platform/core/Component.h"

#include <vector>

namespace toad {

class City;

// Hands a city new tasks from the scene data, when the scene data asks for it (addTasks). It does
// not look for tasks the city already has: each call adds the tasks, and their items, again.
class TaskAdder : public Component {
  public:
    Ref<City> city;
    std::vector<SceneTask> tasks;

    // Appends the tasks to the city's, puts their items into the city's items and saves both files.
    void addTasks();
};

} // namespace toad
