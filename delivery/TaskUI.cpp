/*
 * Fills the labels of one task row from its task, passing names and descriptions through
 * DeliveryTexts::world with the current settings. Missing optional fields count as empty text or
 * an empty item list, so a partly filled task still gives a row. Labels change only when
 * updateTexts runs, so call it again after replacing the task.
 */
#include "delivery/TaskUI.h"

#include "delivery/ItemsListUtility.h"
#include "interface/DeliveryTexts.h"
#include "interface/IfPresent.h"
#include "platform/ui/Label.h"

namespace toad {

TOAD_COMPONENT(TaskUI) {
    t.field("from_text", &TaskUI::from_text);
    t.field("target_text", &TaskUI::target_text);
    t.field("reward_text", &TaskUI::reward_text);
    t.field("weight_text", &TaskUI::weight_text);
    t.field("header_text", &TaskUI::header_text);
    t.field("description_text", &TaskUI::description_text);
    t.op("updateTexts", &TaskUI::updateTexts);
}

namespace {

std::string itemNames(const Settings& s, const std::optional<ItemList>& items) {
    std::string names;
    for (const std::optional<Item>& item : items.value_or(ItemList{})) {
        // The separator depends on the text gathered so far, not on the position: an empty slot
        // after a name still adds ", ", while one at the very start adds nothing.
        names += (names.empty() ? "" : ", ") +
                 (item ? DeliveryTexts::world(s, item->name.value_or("")) : std::string());
    }
    return names;
}

} // namespace

void TaskUI::updateTexts() {
    const Settings& s = settings();
    IfPresent::setText(from_text, DeliveryTexts::world(s, task.from.value_or("")));
    IfPresent::setText(target_text, DeliveryTexts::world(s, task.target.value_or("")));
    IfPresent::setText(reward_text, std::to_string(task.revard));
    IfPresent::setText(weight_text,
                       std::to_string(ItemsListUtility::calcTotalWeight(task.items.value_or(ItemList{}))));
    IfPresent::setText(header_text, DeliveryTexts::world(s, task.task_name.value_or("")));
    IfPresent::setText(description_text, DeliveryTexts::world(s, task.task_description.value_or("")) +
                                             DeliveryTexts::kItemsToDeliver.in(s) + itemNames(s, task.items));
}

} // namespace toad
