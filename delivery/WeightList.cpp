/*
 * Runs a two-list screen whose scene rows are themselves the data: loading turns items into rows
 * holding a CarryItem, and saving reads the items back out of those rows. Both lists are filled on
 * creation, while messages about damaged files wait for the start. Each frame compares a snapshot
 * of rows, item version and limits with the one last laid out, and places and totals the rows
 * again only when they differ. A list whose file could not be read or set aside is marked
 * unsavable, and saveAll skips it.
 */
#include "delivery/WeightList.h"

#include "delivery/CarryItem.h"
#include "delivery/ItemUI.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/ScenesManager.h"
#include "interface/DeliveryTexts.h"
#include "interface/IfPresent.h"
#include "interface/Popup.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

namespace toad {

TOAD_COMPONENT(WeightList) {
    t.field("max_weight_first", &WeightList::max_weight_first);
    t.field("cur_weight_first", &WeightList::cur_weight_first);
    t.field("max_weight_second", &WeightList::max_weight_second);
    t.field("color_ok", &WeightList::color_ok);
    t.field("color_bad", &WeightList::color_bad);
    t.field("content_first", &WeightList::content_first);
    t.field("content_second", &WeightList::content_second);
    t.field("example_first", &WeightList::example_first);
    t.field("example_second", &WeightList::example_second);
    t.field("list_first", &WeightList::list_first);
    t.field("list_second", &WeightList::list_second);
    t.field("weight_obj_first", &WeightList::weight_obj_first);
    t.field("weight_obj_second", &WeightList::weight_obj_second);
    t.field("collector", &WeightList::collector);
    t.op("CreateFirstNORET", &WeightList::CreateFirstNORET);
    t.op("CreateSecondNORET", &WeightList::CreateSecondNORET);
    t.op("updateItemsPositions", &WeightList::updateItemsPositions);
    t.op("saveAll", &WeightList::saveAll);
    t.op("saveFirst", &WeightList::saveFirst);
    t.op("saveSecond", &WeightList::saveSecond);
    t.op("loadFirst", &WeightList::loadFirst);
    t.op("loadSecond", &WeightList::loadSecond);
    t.op("toMap", &WeightList::toMap);
}

namespace {

// Gives null both for a row that is gone and for one without a CarryItem. The pointer leads into
// the component, so use it only while the row exists.
const Item* itemOf(const ObjectRef& row) {
    const CarryItem* carry = row ? row->getComponent<CarryItem>() : nullptr;
    return carry != nullptr ? &carry->item : nullptr;
}

} // namespace

void WeightList::onCreate() {
    IfPresent::setActive(example_first, false);
    IfPresent::setActive(example_second, false);
    loadFirst(kCargoList);
    // The stored setting replaces any limit given by the scene data.
    max_weight_first = keys::maxWeight.get(settings());
    // Must be set before the second list is loaded, because saveAll later writes that list back
    // under this name.
    m_city = WorldCities::current(settings(), log());
    loadSecond(m_city);
}

void WeightList::onStart() {
    // The popup is ready only once every object has been created.
    for (const std::string& kept : m_keptAside) {
        showPopup(DeliveryTexts::kUnreadableTitle.in(settings()),
                  DeliveryTexts::kUnreadable.in(settings()) + kept +
                      DeliveryTexts::kUnreadableEnd.in(settings()));
    }
    m_keptAside.clear();
}

void WeightList::onFrame() {
    // The flag forces the first layout even when both lists are empty and the limits are zero, a
    // state in which a new snapshot equals the default one.
    if (!m_everLaidOut || currentLayout() != m_laidOut) {
        updateItemsPositions();
    } else if (keys::currentWeight.get(settings()) != cur_weight_first) {
        keys::currentWeight.set(settings(), cur_weight_first); // another screen may have left its own
    }
}

WeightList::LaidOut WeightList::currentLayout() const {
    LaidOut now;
    for (auto [rows, live] : {std::pair{&list_first, &now.first}, std::pair{&list_second, &now.second}}) {
        live->reserve(rows->size());
        for (const ObjectRef& row : *rows) {
            live->push_back(row.get());
            // The first non-zero width found stands for all rows. It belongs in the snapshot
            // because layOut derives each row's x from the width, so a resize has to trigger a new
            // layout.
            if (now.rowWidth == 0 && row) {
                now.rowWidth = UIRect::spaceOf(*row).layout.w;
            }
        }
    }
    now.items = m_itemsVersion;
    now.maxFirst = max_weight_first;
    now.maxSecond = max_weight_second;
    return now;
}

std::string WeightList::currentCity() const {
    return m_city;
}

Object* WeightList::addItem(Object* parent, const Object* example, bool is_first, float /*offset*/) {
    if (example == nullptr) {
        return nullptr;
    }
    Object& row = scene().instantiate(*example, parent);
    row.setActive(true);
    (is_first ? list_first : list_second).emplace_back(&row);
    return &row;
}

Object* WeightList::CreateFirst() {
    return addItem(content_first.get(), example_first.get(), true);
}

Object* WeightList::CreateSecond() {
    return addItem(content_second.get(), example_second.get(), false);
}

void WeightList::addRow(bool first, const Item& item) {
    Object* row = first ? CreateFirst() : CreateSecond();
    if (CarryItem* carry = row != nullptr ? row->getComponent<CarryItem>() : nullptr) {
        setProperties(*carry, item);
    }
}

void WeightList::setProperties(CarryItem& obj, const Item& item) {
    // Giving an existing row another item leaves the row pointers as they were, so only this
    // counter tells onFrame that names and totals are out of date.
    ++m_itemsVersion;
    obj.item = item;
    if (obj.item_ui) {
        obj.item_ui->item = item;
        obj.item_ui->refreshTexts();
    }
}

// Searches both lists, so the caller need not know which one holds the row. The references are
// erased before the object is removed, so neither list keeps pointing at it. The shortened list
// then differs from the snapshot, and the next frame closes the gap.
void WeightList::dropRow(Object& row) {
    for (std::vector<ObjectRef>* rows : {&list_first, &list_second}) {
        std::erase_if(*rows, [&](const ObjectRef& r) { return r.get() == &row; });
    }
    row.remove();
}

// Replaces a list's rows. The old objects are removed from the scene before the references are
// cleared, since afterwards the list could no longer reach them. `first` must match `rows`,
// because addRow chooses the list by the flag alone.
void WeightList::fill(std::vector<ObjectRef>& rows, bool first, const std::vector<Item>& items) {
    for (const ObjectRef& row : rows) {
        if (row) {
            row->remove();
        }
    }
    rows.clear();
    for (const Item& item : items) {
        addRow(first, item);
    }
}

// Turns a load result into items and a verdict on saving. An unreadable file gives no items and
// blocks saving. A damaged one blocks saving only if it could not be set aside; otherwise the list
// carries on as if the file were new.
WeightList::Loaded WeightList::loadRows(const std::string& name, bool createWhenMissing) {
    Loaded loaded;
    ListLoad<ItemList> load = ItemsListUtility::loadList(dataFolder(), log(), name);
    if (load.status == ListLoadStatus::Unreadable) {
        loaded.savable = false; // not damaged: left as it is, and tried again next time the screen opens
        return loaded;
    }
    if (load.status == ListLoadStatus::Refused) {
        // Never overwrite what could not be read: keep it aside, and tell the player.
        const std::optional<std::string> kept =
            ItemsListUtility::keepDamagedAside(dataFolder(), log(), name, load.error);
        // Falls back to the file's own name when nothing was set aside, for example
        // "ZhabkaItems.save", so the player's message always names a file.
        m_keptAside.push_back(kept.value_or(name + ".save"));
        loaded.savable = kept.has_value();
        if (!loaded.savable) {
            return loaded;
        }
    }
    // Also reached after a damaged file was set aside, so the cargo list then starts again from an
    // empty stored file. The city's list passes false, and nothing is written for it here.
    if (!load.loaded() && createWhenMissing) {
        ItemsListUtility::saveListObj(dataFolder(), log(), ItemList{}, name);
        load = ItemsListUtility::loadList(dataFolder(), log(), name);
    }
    // Empty slots are dropped, so addRow is given only real items.
    for (const std::optional<Item>& item : load.list) {
        if (item) {
            loaded.items.push_back(*item);
        }
    }
    return loaded;
}

void WeightList::loadFirst(std::string name) {
    const Loaded loaded = loadRows(name, true);
    m_firstSavable = loaded.savable;
    fill(list_first, true, loaded.items);
}

void WeightList::loadSecond(std::string name) {
    const Loaded loaded = loadRows(name, false);
    m_secondSavable = loaded.savable;
    fill(list_second, false, loaded.items);
}

void WeightList::saveRows(const std::vector<ObjectRef>& rows, const std::string& name) const {
    std::vector<const Item*> items;
    items.reserve(rows.size());
    for (const ObjectRef& row : rows) {
        // A row that is gone or has no CarryItem adds a null entry, which keeps the array as long
        // as the list.
        items.push_back(itemOf(row));
    }
    ItemsListUtility::saveList(dataFolder(), log(), items, name);
}

void WeightList::saveAll() {
    // Each list has its own flag, so a cargo file that cannot be read does not stop the city's
    // list from being saved, or the reverse.
    if (m_firstSavable) {
        saveRows(list_first, kCargoList);
    }
    if (m_secondSavable) {
        saveRows(list_second, currentCity());
    }
}

void WeightList::saveFirst(std::string name) {
    saveRows(list_first, name);
}

void WeightList::saveSecond(std::string name) {
    saveRows(list_second, name);
}

std::int64_t WeightList::layOut(const std::vector<ObjectRef>& rows, const ObjectRef& content,
                                const std::string& verb) const {
    if (content) {
        if (auto* rect = content->getComponent<UIRect>()) {
            // Counts empty references too, to agree with the positions below, which use the index:
            // three entries give a height of 330.
            rect->sizeDelta = {0, kRowStep * static_cast<float>(rows.size())};
        }
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Object* row = rows[i].get();
        if (row == nullptr) {
            continue;
        }
        const float width = UIRect::spaceOf(*row).layout.w;
        // The index fixes the height, so the row at index 2 sits at y = -220 even if an earlier
        // reference is empty.
        row->setLocalPosition({width / 2, -kRowStep * static_cast<float>(i), row->localPosition().z});
        if (const Item* item = itemOf(rows[i])) {
            // Added up in 64 bits, so the total can pass the int range; it is clamped only where
            // it is shown or stored.
            sum += item->weight;
            std::string name = verb + item->name.value_or("") + "#" + std::to_string(i);
            if (row->name() != name) {
                row->setName(std::move(name));
            }
        }
    }
    return sum;
}

void WeightList::showWeight(const Ref<Label>& label, std::int64_t weight, int limit) const {
    if (label) {
        label->setText(std::to_string(saturatedInt(weight)) + " / " + std::to_string(limit) +
                       DeliveryTexts::kKg.in(settings()));
        // Compares the exact total, not the clamped one, which could never exceed a limit at the
        // top of the int range. Reaching the limit is still fine: 50 / 50 gets color_ok, 51 / 50
        // gets color_bad.
        label->color = weight > limit ? color_bad : color_ok;
    }
}

void WeightList::updateItemsPositions() {
    const std::int64_t cargo = layOut(list_first, content_first, kUnloadVerb);
    cur_weight_first = saturatedInt(cargo);
    keys::currentWeight.set(settings(), cur_weight_first);
    showWeight(weight_obj_first, cargo, max_weight_first);
    showWeight(weight_obj_second, layOut(list_second, content_second, kLoadVerb), max_weight_second);
    // Taken after both lists are placed and their panels resized, so the snapshot describes the
    // finished layout and the next frame finds no difference.
    m_laidOut = currentLayout();
    m_everLaidOut = true;
}

// Adds up the rows directly instead of using cur_weight_first, which changes only at a layout and
// so lags behind a row added or dropped in the same frame.
std::int64_t WeightList::cargoWeight() const {
    std::int64_t sum = 0;
    for (const ObjectRef& row : list_first) {
        if (const Item* item = itemOf(row)) {
            sum += item->weight;
        }
    }
    return sum;
}

void WeightList::toMap() {
    ScenesManager::toMapSt(engine());
}

void WeightList::showPopup(const std::string& title, const std::string& description) const {
    Object* holder = scene().findWithTag("Popup");
    if (Popup* popup = holder != nullptr ? holder->getComponent<Popup>() : nullptr) {
        popup->show(title, description);
    } else {
        log().warning("No popup to show \"" + title + "\"");
    }
}

} // namespace toad
