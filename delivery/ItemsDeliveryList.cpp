/*
 * Builds the route view once at start: each task item of the list file gives a row and a tile that
 * links two city markers, and the path is created from the collected tiles. The rows are counted
 * through `list_items`, which sets the place of the next row, the height of the content and
 * whether the view is hidden.
 */
#include "delivery/ItemsDeliveryList.h"

#include "delivery/City.h"
#include "delivery/ItemUI.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/Path.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIRect.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

namespace toad {

TOAD_COMPONENT(ItemsDeliveryList) {
    t.field("inventory_name", &ItemsDeliveryList::inventory_name);
    t.field("example", &ItemsDeliveryList::example);
    t.field("parent", &ItemsDeliveryList::parent);
    t.field("path", &ItemsDeliveryList::path);
    t.field("offset", &ItemsDeliveryList::offset);
    t.field("to_disable", &ItemsDeliveryList::to_disable);
}

void ItemsDeliveryList::onStart() {
    // Cities load their files in their creation steps, so the markers are all known here.
    const ListLoad<ItemList> loaded = ItemsListUtility::loadList(dataFolder(), log(), inventory_name);
    for (const std::optional<Item>& item : loaded.list) {
        if (item && item->is_in_task) {
            addRow(*item);
            addRoute(*item);
        }
    }
    // Runs after the loop because it judges by the rows made; without a row template there are
    // none, so the view is hidden even if routes were added.
    hideWhenEmpty();
    // The path comes last, when its tiles are complete.
    if (path) {
        path->createPath();
    }
}

void ItemsDeliveryList::onFrame() {
    if (UIRect* content = parent ? parent->getComponent<UIRect>() : nullptr) {
        // Three rows at an offset of 60 give a height of 180.
        content->sizeDelta = {0, offset * static_cast<float>(list_items.size())};
    }
}

void ItemsDeliveryList::addRow(const Item& item) {
    const Object* row = example.get();
    if (row == nullptr) {
        return;
    }
    Object& copy = scene().instantiate(*row, parent.get());
    copy.setActive(true);
    // The count is taken before this row is added: the first row sits at 0, the second at -60, the
    // third at -120.
    copy.setLocalPosition({0, -offset * static_cast<float>(list_items.size()), 0});
    if (ItemUI* ui = copy.getComponent<ItemUI>()) {
        ui->item = item;
        ui->refreshTexts();
    }
    list_items.emplace_back(&copy);
}

// Adds one tile per item, so two items for the same city give two tiles. A city without a marker
// leaves its end of the tile unset, and the tile is still added.
void ItemsDeliveryList::addRoute(const Item& item) {
    const std::string current = WorldCities::current(settings());
    PathTile tile;
    for (City* city : scene().componentsOf<City>(true)) {
        if (item.target && city->cityName() == *item.target) {
            tile.target.reset(&city->object());
        }
        if (city->cityName() == current) {
            tile.from.reset(&city->object());
        }
    }
    if (path) {
        path->tiles.push_back(tile);
    }
}

void ItemsDeliveryList::hideWhenEmpty() {
    if (list_items.empty() && to_disable) {
        to_disable->setActive(false);
    }
}

// Reported here because addRow passes over a template without an ItemUI silently, leaving rows
// that show no item.
void ItemsDeliveryList::reportSceneFaults(std::vector<std::string>& faults) const {
    const Object* row = example.get();
    if (row != nullptr && row->getComponent<ItemUI>() == nullptr) {
        faults.push_back("object '" + object().id() + "': the route view's row template '" + row->id() +
                         "' has no ItemUI to show its item");
    }
}

} // namespace toad
