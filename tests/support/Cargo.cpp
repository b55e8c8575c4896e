/*
 * Builds items and tasks in layers, each fuller builder calling the plainer one and then
 * overwriting what differs. A field set in a lower layer therefore reaches every builder above it.
 */
#include "tests/support/Cargo.h"

#include <utility>

namespace toad::testing {

Item cargo(std::string name, std::int32_t weight) {
    Item item;
    item.name = std::move(name);
    item.weight = weight;
    return item;
}

Item describedCargo(std::string name, std::int32_t weight) {
    Item item = cargo(std::move(name), weight);
    // Assigned although empty: an empty text is present, while the ones cargo() leaves untouched
    // are absent.
    item.img_name = "";
    item.from = "";
    item.target = "";
    item.task_name = "";
    return item;
}

Item taskCargo(std::string name, std::int32_t weight, std::string from, std::string target,
               std::string task) {
    // Of the empty texts set here only img_name stays so; the other three are replaced below.
    Item item = describedCargo(std::move(name), weight);
    item.from = std::move(from);
    item.target = std::move(target);
    item.is_in_task = true;
    item.task_name = std::move(task);
    return item;
}

TaskData task(std::string name, ItemList items) {
    TaskData t;
    t.task_name = std::move(name);
    t.items = std::move(items);
    t.reward_items = ItemList{};
    return t;
}

TaskData task(std::string name, std::string from, std::string target, ItemList items, std::int32_t reward,
              ItemList rewards) {
    // Starts with an empty reward list, which the caller's rewards then replace.
    TaskData t = task(std::move(name), std::move(items));
    t.task_description = "";
    t.from = std::move(from);
    t.target = std::move(target);
    t.revard = reward;
    t.reward_items = std::move(rewards);
    return t;
}

} // namespace toad::testing
