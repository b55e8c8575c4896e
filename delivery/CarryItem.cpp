/*
 * Moves the item of one cargo-screen row between the toad and the current city, and settles the
 * task it belongs to. A load checks the weight limit; an unload first asks whether the item is due
 * here, and if so strikes it from its task, which completes when nothing is left in it. Completion
 * pays out and may count down a parent task, which can complete in turn. Task files and other
 * cities' lists go through one OpenLists per unload, while the two lists on screen are saved from
 * their rows.
 */
#include "delivery/CarryItem.h"

#include "delivery/ItemUI.h"
#include "delivery/Objective.h"
#include "delivery/OpenLists.h"
#include "delivery/WeightList.h"
#include "interface/DeliveryTexts.h"
#include "interface/Plural.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/log/Log.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(CarryItem) {
    t.field("item_ui", &CarryItem::item_ui);
    t.field("list", &CarryItem::list);
    t.op("moveToFirst", &CarryItem::moveToFirst);
    t.op("moveToSecond", &CarryItem::moveToSecond);
}

namespace {

// An absent string and an empty one read the same from here on, so a missing city turns into the
// file name "_tasks".
std::string text(const std::optional<std::string>& s) {
    return s.value_or("");
}

// Guards each step, since a task may have no item list, an empty one, or an empty slot in front.
std::string firstItemName(const TaskData& task) {
    if (!task.items || task.items->empty() || !task.items->front()) {
        return "";
    }
    return text(task.items->front()->name);
}

} // namespace

void CarryItem::moveToFirst() {
    if (!list) {
        return;
    }
    WeightList& screen = *list;
    if (!screen.savable()) {
        return; // a list on screen could not be read: a move would lose or double an item
    }
    // The limit itself is allowed: with a maximum of 50 and 45 loaded, an item of 5 goes on and
    // one of 6 is refused.
    if (screen.cargoWeight() + item.weight > screen.max_weight_first) {
        screen.showPopup(DeliveryTexts::kTooHeavyTitle.in(settings()),
                         DeliveryTexts::kTooHeavyDescription.in(settings()));
        return;
    }
    screen.addRow(true, item);
    screen.dropRow(object());
    screen.saveAll();
    // Two loads in one frame must not pass the limit between them.
    screen.updateItemsPositions();
}

void CarryItem::moveToSecond() {
    if (!list) {
        return;
    }
    WeightList& screen = *list;
    if (!screen.savable()) {
        return; // a list on screen could not be read: a move would lose or double an item
    }
    // Shared by everything this unload touches, so a task, its parent and a reward list in the
    // same file work on one set of changes, written by saveChanged below.
    OpenLists lists(dataFolder(), log());
    const bool dueHere = item.is_in_task && item.target == screen.currentCity();
    const bool delivered = dueHere && deliver(lists);
    // Checked before any row moves, so a stopped unload leaves the item in the cargo.
    if (lists.blocked()) {
        log().warning("The unload of " + text(item.name) + " is stopped: a list it needs cannot be read now");
        return;
    }
    // Reached both by an item not due here and by one whose task file could not be had; either way
    // it lands in this city's list.
    if (!delivered) {
        screen.addRow(false, item);
    }
    screen.dropRow(object());
    lists.saveChanged();
    screen.saveAll();
    screen.updateItemsPositions();
}

// Searches the tasks of the city the item came from, not of the city it is unloaded in: an item
// from "Da" is looked up in "Da_tasks". The first task holding an equal item takes it, and later
// tasks are not looked at.
bool CarryItem::deliver(OpenLists& lists) {
    const std::string taskFile = text(item.from) + "_tasks";
    TaskDataList* tasks = lists.tasks(taskFile);
    if (tasks == nullptr) {
        return false; // nothing to strike it from: it stays in the game, in this city
    }
    for (auto task = tasks->begin(); task != tasks->end(); ++task) {
        if (!*task || !(*task)->items) {
            continue;
        }
        ItemList& items = *(*task)->items;
        const auto found = std::find_if(items.begin(), items.end(), [&](const std::optional<Item>& x) {
            return x && Item::isEqual(*x, item);
        });
        // "Nope(<item>/<task's first item>" is the game's fixed log line, word for word, for each
        // item of a task that the delivered one is not.
        if (found == items.end()) {
            for (std::size_t passed = 0; passed < items.size(); ++passed) {
                log().info("Nope(" + text(item.name) + "/" + firstItemName(**task));
            }
            continue;
        }
        TaskData& t = **task;
        // Only the last item completes the task, so only then must the completion's lists be
        // readable. This has to come before the analytics, the log and the erase, because
        // returning false means nothing has happened.
        if (items.size() == 1 && !readyToComplete(t, lists)) {
            return false;
        }
        analytics().logEvent(
            "delivered_item",
            {{"name", text(item.name)}, {"target", text(t.target)}, {"task", text(t.task_name)}});
        log().info("You delivered " + text(item.name) + " from " + text(t.from) + " to " + text(t.target) +
                   " in task: " + text(t.task_name));
        // One line for each item ahead of the match: a match in third place logs two. It runs
        // before the erase, which would invalidate the iterator and could change the task's first
        // item.
        for (auto passedOver = items.begin(); passedOver != found; ++passedOver) {
            log().info("Nope(" + text(item.name) + "/" + firstItemName(t));
        }
        items.erase(found);
        lists.changed(taskFile);
        if (!items.empty()) {
            showStillWanted(t);
        } else {
            // Out of the list before it completes: its parent may sit in this very list.
            const TaskData done = std::move(t);
            // From here `t`, `items` and `task` no longer refer to this task, so only the
            // moved-out copy may be used.
            tasks->erase(task);
            finTask(done, lists);
        }
        return true;
    }
    return true; // no task wants it: it leaves the game, as an undeliverable item does
}

void CarryItem::showStillWanted(const TaskData& task) const {
    if (!list || !task.items) {
        return;
    }
    const Settings& s = settings();
    std::string names;
    for (const std::optional<Item>& wanted : *task.items) {
        if (wanted) {
            // The separator goes before each name but the first, giving "A, B" with no trailing
            // comma.
            names += (names.empty() ? "" : ", ") + DeliveryTexts::world(s, text(wanted->name));
        }
    }
    const long long left = static_cast<long long>(task.items->size());
    list->showPopup(DeliveryTexts::kDeliveredTitle.in(s),
                    DeliveryTexts::world(s, text(task.task_name)) + DeliveryTexts::kStillWants.in(s) +
                        std::to_string(left) + DeliveryTexts::kMore.in(s) +
                        std::string(Plural::noun(s, left, Plural::kItems)) + ": " + names);
}

bool CarryItem::readyToComplete(const TaskData& task, OpenLists& lists) {
    // Every list a completion writes is read before it pays anything, so that one that cannot be
    // read now stops the move while nothing has changed.
    if (const std::string city = text(task.from); !list || city != list->currentCity()) {
        // Called for the reading alone; the result is taken later by addRewardItems. The city on
        // screen is left out because its rewards become rows.
        lists.items(city);
    }
    if (task.type == TaskData::TaskType::in_do_tasks) {
        lists.tasks(text(task.parent_city) + "_tasks");
    }
    return !lists.blocked();
}

// Expects the task to be out of its list already. Together with countDownParent it climbs from a
// subtask to its parent; each parent is erased before it completes, so the climb cannot meet the
// same entry twice.
void CarryItem::finTask(const TaskData& tmp_task, OpenLists& lists) {
    analytics().logEvent("task_fin", {{"name", text(tmp_task.task_name)},
                                      {"reward", static_cast<std::int64_t>(tmp_task.revard)}});
    if (list && list->collector) {
        list->collector->AddCoins(tmp_task.revard);
    }
    addRewardItems(tmp_task, lists);
    log().info("You delivered " + text(tmp_task.task_name) + "!");
    if (list) {
        list->showPopup(DeliveryTexts::kTaskDoneTitle.in(settings()), completionText(tmp_task));
    }
    keys::taskCompleted(text(tmp_task.task_name)).set(settings(), 1);
    moveTheStoryOn(text(tmp_task.task_name));
    if (tmp_task.type == TaskData::TaskType::in_do_tasks) {
        countDownParent(tmp_task, lists);
    }
}

void CarryItem::moveTheStoryOn(const std::string& taskName) {
    const std::string objective = keys::currentObjective.get(settings());
    const std::string next = Objective::afterCompletion(objective, taskName);
    // An unchanged objective means this task does not move the story, so nothing is stored and the
    // closing popup is not shown again.
    if (next == objective) {
        return;
    }
    keys::currentObjective.set(settings(), next);
    if (next == Objective::kEnd && list) {
        list->showPopup(DeliveryTexts::kStoryEndTitle.in(settings()),
                        DeliveryTexts::kStoryEnd.in(settings()));
    }
}

// Rewards go to the city the task came from, which need not be the city of the unload.
void CarryItem::addRewardItems(const TaskData& task, OpenLists& lists) {
    if (!task.reward_items) {
        return;
    }
    const std::string city = text(task.from);
    if (list && city == list->currentCity()) {
        // This city's list is on screen and saved from its rows: the rewards join them.
        for (const std::optional<Item>& reward : *task.reward_items) {
            // A row needs an item, so empty slots are skipped here.
            if (!reward) {
                continue;
            }
            list->addRow(false, *reward);
        }
        return;
    }
    ItemList& items = lists.items(city);
    items.insert(items.end(), task.reward_items->begin(), task.reward_items->end());
    // Marks the file for the saveChanged of the unload; nothing is written at this point.
    lists.changed(city);
}

// Takes one off the parent's count of open subtasks. With tasks_left at 2, the first subtask
// leaves 1 and only saves the count; the second leaves 0 and completes the parent.
void CarryItem::countDownParent(const TaskData& task, OpenLists& lists) {
    const std::string parentFile = text(task.parent_city) + "_tasks";
    TaskDataList* parents = lists.tasks(parentFile);
    if (parents == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < parents->size(); ++i) {
        std::optional<TaskData>& parent = (*parents)[i];
        if (!parent || parent->task_name != task.parent_task) {
            continue;
        }
        --parent->tasks_left;
        lists.changed(parentFile);
        if (parent->tasks_left == 0) {
            log().info("You done task: " + text(parent->task_name));
            // Moved out before the erase, as finTask may reach this same list again for the
            // parent's own parent.
            const TaskData done = std::move(*parent);
            parents->erase(parents->begin() + static_cast<std::ptrdiff_t>(i));
            finTask(done, lists);
            // The loop must end here: the erase shifted the indexes, and finTask may have changed
            // the list further.
            return;
        }
    }
}

std::string CarryItem::completionText(const TaskData& task) const {
    const Settings& s = settings();
    std::string shown = DeliveryTexts::kTaskDone.in(s) + DeliveryTexts::world(s, text(task.task_name)) + "\n";
    // Only a task made of subtasks gets this extra line, which names the city it came from.
    if (task.type == TaskData::TaskType::do_tasks) {
        shown += DeliveryTexts::kMoreReward.in(s) + DeliveryTexts::world(s, text(task.from)) + "\n";
    }
    return shown + DeliveryTexts::kEarned.in(s) + Plural::counted(s, task.revard, Plural::kCoins) + "!";
}

} // namespace toad
