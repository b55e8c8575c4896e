#pragma once

#include "delivery/Item.h"
#include "delivery/TaskData.h"
#include "platform/core/Component.h"

namespace toad {

class ItemUI;
class OpenLists;
class WeightList;

// The control of one row on the cargo screen. A row of the city's list loads its item onto the
// toad; a row of the toad's cargo unloads it, which delivers it when it is due in this city.
class CarryItem : public Component {
  public:
    Item item;
    Ref<ItemUI> item_ui;
    Ref<WeightList> list;

    // City to toad, refused with a popup over the carrying limit.
    void moveToFirst();
    // Toad to city; an item of a task unloaded in its target city is delivered instead.
    void moveToSecond();
    // Completes a task: analytics, reward coins and items, popup, the completion flag, and the
    // parent's count-down. The lists it changes are saved by the move that called it.
    void finTask(const TaskData& tmp_task, OpenLists& lists);

  private:
    // True when the item was delivered (or struck as undeliverable) and leaves the game.
    bool deliver(OpenLists& lists);
    // Reads what completing `task` writes; false when one cannot be read now (the move stops).
    bool readyToComplete(const TaskData& task, OpenLists& lists);
    void addRewardItems(const TaskData& task, OpenLists& lists);
    // The objective follows the story's tasks as they complete; its last one ends the story with
    // a word of thanks.
    void moveTheStoryOn(const std::string& taskName);
    // What a task still wants after one of its items came, so a partial delivery is not met with
    // silence.
    void showStillWanted(const TaskData& task) const;
    void countDownParent(const TaskData& task, OpenLists& lists);
    std::string completionText(const TaskData& task) const;
};

} // namespace toad
