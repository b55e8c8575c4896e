#pragma once

#include "delivery/AnyList.h"
#include "delivery/ListLoad.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toad {

class DataFolder;
class Log;

// The only code that touches list files: "<data folder>/<name>.save", one list each, rewritten
// whole on every save through an atomic write, so a failed save leaves the old file whole.
// Names that could leave the data folder (a path separator, "..", a NUL) are refused.
// In the game's data folder a save goes to the disk in the background; every later load of the
// name sees it all the same (DataFolder).
class ItemsListUtility {
  public:
    // Writes the list under `name`; false when the name is refused or the write failed (logged).
    static bool saveListObj(const DataFolder& folder, const Log& log, const ItemList& list,
                            std::string_view name);
    static bool saveListObj(const DataFolder& folder, const Log& log, const TaskDataList& list,
                            std::string_view name);
    static bool saveListObj(const DataFolder& folder, const Log& log, const AnyList& list,
                            std::string_view name);

    // Saves the items of a cargo list's rows, in row order. The cargo screen passes the item of
    // each row (a row without an item gives a null entry).
    static bool saveList(const DataFolder& folder, const Log& log, std::span<const Item* const> rowItems,
                         std::string_view name);

    static ListLoad<AnyList> loadObj(const DataFolder& folder, const Log& log, std::string_view name);
    // loadObj, where a list of tasks is refused as a type error.
    static ListLoad<ItemList> loadList(const DataFolder& folder, const Log& log, std::string_view name);
    // loadObj, where a list of items is refused as a type error: what task callers do with loadObj.
    static ListLoad<TaskDataList> loadTaskList(const DataFolder& folder, const Log& log,
                                               std::string_view name);

    // Moves a list file that a load refused out of the way, to "<name>.save.damaged-N", so that
    // what replaces it loses nothing; logs the file, the fault and where it went. False when it
    // could not be moved (logged), or is no file at all (a pipe or a device, left where it is): the
    // caller must then not write over it. The file name it got.
    static std::optional<std::string> keepDamagedAside(const DataFolder& folder, const Log& log,
                                                       std::string_view name, std::string_view fault);

    // Sum of the weights in list order (null entries weigh nothing). It stops at the edges of the
    // int range: stored weights never wrap it round to a small or negative total.
    static std::int32_t calcTotalWeight(const ItemList& list);

    // True when "<name>.save" names a file of its own inside the data folder.
    static bool isSafeListName(std::string_view name);
};

} // namespace toad
