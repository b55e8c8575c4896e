#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

// The task board: one row (TaskUI) per open task of the current city, read from its task file
// when the screen opens.
class TaskList : public Component {
  public:
    ObjectRef example;
    ObjectRef parent; // the scrollable content panel
    float offset = 0;
    std::vector<ObjectRef> ui_tasks;

    const std::string& cityName() const { return city; }

    void onCreate() override;
    void onFrame() override;

  private:
    std::string city;
};

} // namespace toad
