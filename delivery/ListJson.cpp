/*
 * Converts a list of items or tasks to a JSON document and back. Writing goes through small
 * functions that nest: a list calls one for each entry, and a task calls the list writer for its
 * own item lists. Reading mirrors this through RecordReader, which accepts exactly the fields of a
 * record and throws at the first misfit. The throw carries the place of the fault up to fromJson,
 * which returns it as text instead of a list.
 */
#include "delivery/ListJson.h"

#include "delivery/ListFileNames.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <span>

namespace toad {

using json = nlohmann::ordered_json;

namespace {

// An absent string becomes null and an empty one becomes "", so the two stay distinct when read
// back.
json textJson(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

json itemJson(const Item& item) {
    return json{{"name", textJson(item.name)},          {"weight", item.weight},
                {"img_name", textJson(item.img_name)},  {"from", textJson(item.from)},
                {"target", textJson(item.target)},      {"is_in_task", item.is_in_task},
                {"task_name", textJson(item.task_name)}};
}

// Declared ahead for the overload below. Without it, that overload's call would turn the list back
// into an optional and call itself without end.
json itemsJson(const ItemList& items);

json itemsJson(const std::optional<ItemList>& items) {
    return items ? itemsJson(*items) : json(nullptr);
}

// The keys must stay those of kTaskMembers and taskFrom: a key spelled otherwise here is refused
// as unknown on reading. Enumerations are written as their numbers.
json taskJson(const TaskData& task) {
    return json{{"task_name", textJson(task.task_name)},
                {"task_description", textJson(task.task_description)},
                {"status", static_cast<std::int32_t>(task.status)},
                {"type", static_cast<std::int32_t>(task.type)},
                {"from", textJson(task.from)},
                {"target", textJson(task.target)},
                {"items", itemsJson(task.items)},
                {"not_spawn", task.not_spawn},
                {"tasks_left", task.tasks_left},
                {"parent_city", textJson(task.parent_city)},
                {"parent_task", textJson(task.parent_task)},
                {"revard", task.revard},
                {"reward_items", itemsJson(task.reward_items)}};
}

template <class Element, class ToJson>
json entriesJson(const std::vector<std::optional<Element>>& list, ToJson toJson) {
    // Starts as an array, since a default json is null: an empty list must give [], which
    // itemsFrom tells apart from no list.
    json entries = json::array();
    for (const std::optional<Element>& entry : list) {
        // An empty entry keeps its position as null, so a list of one item and one gap gives
        // [{...}, null].
        entries.push_back(entry ? toJson(*entry) : json(nullptr));
    }
    return entries;
}

json itemsJson(const ItemList& items) {
    return entriesJson(items, itemJson);
}

// Reads one JSON record, naming the place of the first field that does not fit.
class RecordReader {
  public:
    // Refuses unknown fields here, while a missing one is found only when at() asks for it.
    // `record` is kept by reference and must outlive the reader; `fields` is used only during
    // construction.
    RecordReader(const json& record, std::string place, std::span<const std::string_view> fields)
        : m_record(record), m_place(std::move(place)) {
        // Checked before the loop because items() also walks arrays, whose indexes would be
        // reported as unknown fields.
        if (!record.is_object()) {
            fail("is not an object");
        }
        const std::set<std::string_view> known(fields.begin(), fields.end());
        for (const auto& [key, value] : record.items()) {
            if (!known.contains(key)) {
                fail("has an unknown field \"" + key + "\"");
            }
        }
    }

    std::optional<std::string> text(std::string_view field) const {
        const json& value = at(field);
        if (value.is_null()) {
            return std::nullopt;
        }
        if (!value.is_string()) {
            failField(field, "a string or null");
        }
        return value.get<std::string>();
    }

    std::int32_t int32(std::string_view field) const {
        const json& value = at(field);
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // Unsigned values are tested first because is_number_integer() holds for them too. Read as
        // int64, 18446744073709551615 would become -1 and pass; compared as uint64 it is refused.
        // So is 2147483648, while -2147483648 fits. A number stored as floating point, such as
        // 3.0, is refused even when whole.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(kMax)
                          : value.is_number_integer()
                              ? value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax
                              : false;
        if (!fits) {
            failField(field, "a 32-bit integer");
        }
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }

    bool boolean(std::string_view field) const {
        const json& value = at(field);
        if (!value.is_boolean()) {
            failField(field, "true or false");
        }
        return value.get<bool>();
    }

    // The result refers into the document, so it lives no longer than that does.
    const json& at(std::string_view field) const {
        const auto found = m_record.find(std::string(field));
        if (found == m_record.end()) {
            fail("has no field \"" + std::string(field) + "\"");
        }
        return *found;
    }

    const std::string& place() const { return m_place; }

    [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(m_place + " " + what); }

    // For a bad weight in the third entry the message reads: items[2] field "weight" is not a
    // 32-bit integer.
    [[noreturn]] void failField(std::string_view field, std::string_view expected) const {
        fail("field \"" + std::string(field) + "\" is not " + std::string(expected));
    }

  private:
    const json& m_record;
    std::string m_place;
};

// The fields are read in a fixed order, so with several bad ones the first in this order is the
// one reported.
Item itemFrom(const json& record, const std::string& place) {
    const RecordReader in(record, place, list_file::kItemMembers);
    Item item;
    item.name = in.text("name");
    item.weight = in.int32("weight");
    item.img_name = in.text("img_name");
    item.from = in.text("from");
    item.target = in.text("target");
    item.is_in_task = in.boolean("is_in_task");
    item.task_name = in.text("task_name");
    return item;
}

template <class Element, class FromJson>
std::vector<std::optional<Element>> entriesFrom(const json& entries, const std::string& place,
                                                FromJson fromJson) {
    if (!entries.is_array()) {
        throw std::runtime_error(place + " is not an array");
    }
    std::vector<std::optional<Element>> list;
    list.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Places grow as the reading descends: the fourth reward of the first task is at
        // items[0].reward_items[3].
        const std::string entryPlace = place + "[" + std::to_string(i) + "]";
        list.push_back(entries[i].is_null() ? std::nullopt
                                            : std::optional<Element>(fromJson(entries[i], entryPlace)));
    }
    return list;
}

// Null means no list and [] an empty one; a missing field is an error, not a null.
std::optional<ItemList> itemsFrom(const RecordReader& in, std::string_view field) {
    const json& value = in.at(field);
    if (value.is_null()) {
        return std::nullopt;
    }
    return entriesFrom<Item>(value, in.place() + "." + std::string(field), itemFrom);
}

TaskData taskFrom(const json& record, const std::string& place) {
    const RecordReader in(record, place, list_file::kTaskMembers);
    TaskData task;
    task.task_name = in.text("task_name");
    task.task_description = in.text("task_description");
    // Only the 32-bit range is checked: the number is not compared with the values the enumeration
    // names.
    task.status = static_cast<TaskData::TaskStatus>(in.int32("status"));
    task.type = static_cast<TaskData::TaskType>(in.int32("type"));
    task.from = in.text("from");
    task.target = in.text("target");
    task.items = itemsFrom(in, "items");
    task.not_spawn = in.boolean("not_spawn");
    task.tasks_left = in.int32("tasks_left");
    task.parent_city = in.text("parent_city");
    task.parent_task = in.text("parent_task");
    task.revard = in.int32("revard");
    task.reward_items = itemsFrom(in, "reward_items");
    return task;
}

} // namespace

json ListJson::toJson(const AnyList& list) {
    // Both kinds of list go under the key "items"; "type" is what tells them apart when reading.
    json entries = std::holds_alternative<ItemList>(list)
                       ? itemsJson(std::get<ItemList>(list))
                       : entriesJson(std::get<TaskDataList>(list), taskJson);
    return json{{"type", listTypeName(list)}, {"items", std::move(entries)}};
}

// Gives the list, or the message of the first fault found. "type" is read before "items" because
// it decides how the entries are read.
std::variant<AnyList, std::string> ListJson::fromJson(const json& document) {
    static constexpr std::array<std::string_view, 2> kTopFields = {"type", "items"};
    try {
        const RecordReader top(document, "the list", kTopFields);
        const json& type = top.at("type");
        if (type == "List<Item>") {
            return AnyList(entriesFrom<Item>(top.at("items"), "items", itemFrom));
        }
        if (type == "List<TaskData>") {
            return AnyList(entriesFrom<TaskData>(top.at("items"), "items", taskFrom));
        }
        // Reached for any other "type", including one that is not a string, since that equals
        // neither name. failField never returns, so the try block needs no return here.
        top.failField("type", "\"List<Item>\" or \"List<TaskData>\"");
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
}

} // namespace toad
