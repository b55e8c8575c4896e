#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace toad::list_file {

// The class and member names of the records in list files, as the reference writer spells them.
inline constexpr std::string_view kItemClass = "Item";
inline constexpr std::string_view kTaskClass = "TaskData";
inline constexpr std::string_view kStatusClass = "TaskData+TaskStatus";
inline constexpr std::string_view kTypeClass = "TaskData+TaskType";
inline constexpr std::string_view kEnumValue = "value__";

inline constexpr std::array<std::string_view, 7> kItemMembers = {"name",   "weight",     "img_name", "from",
                                                                 "target", "is_in_task", "task_name"};
inline constexpr std::array<std::string_view, 13> kTaskMembers = {
    "task_name", "task_description", "status",      "type",        "from",   "target",      "items",
    "not_spawn", "tasks_left",       "parent_city", "parent_task", "revard", "reward_items"};

inline constexpr std::string_view kListItems = "_items";
inline constexpr std::string_view kListSize = "_size";
inline constexpr std::string_view kListVersion = "_version";

// The library our files name for the game's records.
inline constexpr std::string_view kRecordLibrary =
    "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// "System.Collections.Generic.List`1[[<element>, <record library>]]"
std::string containerClass(std::string_view element);

// The element class of a generic list container's class name, whatever library it names;
// empty when the name is not that of a generic list.
std::optional<std::string_view> containerElement(std::string_view className);

} // namespace toad::list_file
