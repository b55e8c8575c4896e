#pragma once

#include "platform/files/SaveTrouble.h"
#include "platform/log/Log.h"

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace toad {

// One stored setting's value; the alternative held is its kind: int, float or string.
using RowValue = std::variant<int, float, std::string>;
// Settings rows by key, as one commit of the data folder carries them: the newest value of each.
using Rows = std::map<std::string, RowValue, std::less<>>;

// A line for the log, made where the log cannot be written (the writer thread) and written later by
// the main thread.
struct LogLine {
    LogLevel level;
    std::string text;
};

// Where a commit's settings rows go: the settings database, written only by the data folder's writer
// once the folder has taken it over.
class RowStore {
  public:
    virtual ~RowStore() = default;
    // Stores every row in one transaction, on the disk before it returns when `durable` is set.
    // False when that failed: then none of them is stored. `lines` get what the log should say.
    virtual bool storeRows(const Rows& rows, bool durable, std::vector<LogLine>& lines) = 0;
    // Folds the database's write-ahead log into it (asked for at scene loads).
    virtual void foldLog() = 0;
    virtual SaveTrouble trouble() const = 0;
};

} // namespace toad
