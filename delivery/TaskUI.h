#pragma once

#include "delivery/TaskData.h"
#include "platform/core/Component.h"

namespace toad {

class Label;

// One row of the task board: what a task asks for, where it goes and what it pays.
class TaskUI : public Component {
  public:
    TaskData task;
    Ref<Label> from_text;
    Ref<Label> target_text;
    Ref<Label> reward_text;
    Ref<Label> weight_text;
    Ref<Label> header_text;
    Ref<Label> description_text;

    void updateTexts();

    void onStart() override { updateTexts(); }
};

} // namespace toad
