/*
 * Turns items written in the scene data into the Item records the lists work with, one by one or
 * as a whole list.
 */
#include "delivery/SceneItem.h"

#include "platform/core/Reflection.h"

namespace toad {

TOAD_RECORD(SceneItem) {
    t.field("name", &SceneItem::name);
    t.field("weight", &SceneItem::weight);
    t.field("img_name", &SceneItem::img_name);
    t.field("from", &SceneItem::from);
    t.field("target", &SceneItem::target);
    t.field("is_in_task", &SceneItem::is_in_task);
    t.field("task_name", &SceneItem::task_name);
}

Item SceneItem::toItem() const {
    // The values are matched by position, so their order must follow the fields of Item.
    return Item{name, weight, img_name, from, target, is_in_task, task_name};
}

ItemList SceneItem::toItems(const std::vector<SceneItem>& entries) {
    ItemList items;
    items.reserve(entries.size());
    for (const SceneItem& entry : entries) {
        // Each entry becomes a present item, so the result has no null entries and keeps the order
        // of the scene data.
        items.emplace_back(entry.toItem());
    }
    return items;
}

} // namespace toad
