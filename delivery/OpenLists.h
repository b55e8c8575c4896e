#pragma once

#include "delivery/Item.h"
#include "delivery/TaskData.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

class DataFolder;
class Log;

// The list files one move on the cargo screen works on. Each is loaded once and changed in
// memory, so that a sub-task and its parent in the same city's task file count down one list;
// the changed ones are saved once, in the order they first changed, when the move ends.
//
// A missing file is a normal case here: the log names it and the move goes on with what it has.
// A file whose bytes do not decode is kept aside as "<name>.save.damaged-N" and counts as missing,
// so the save that follows cannot overwrite it. A file that cannot be read now (an I/O error) is
// not damaged: it stays as it is, and the move is blocked (blocked()): it must change nothing.
class OpenLists {
  public:
    OpenLists(const DataFolder& folder, const Log& log) : m_folder(folder), m_log(log) {}

    // The task list saved under `name`, or null when there is none to work on.
    TaskDataList* tasks(const std::string& name);
    // The item list saved under `name`; an empty one, to be written, when there is none.
    ItemList& items(const std::string& name);
    void changed(const std::string& name);
    // Saves every changed list; false when a save failed (logged). Nothing once blocked.
    bool saveChanged();
    // A list the move needs could not be read now.
    bool blocked() const { return m_blocked; }

  private:
    template <class List> bool load(std::map<std::string, List, std::less<>>& open, const std::string& name);

    const DataFolder& m_folder;
    const Log& m_log;
    std::map<std::string, TaskDataList, std::less<>> m_tasks;
    std::map<std::string, ItemList, std::less<>> m_items;
    std::vector<std::string> m_changed;
    bool m_blocked = false;
};

} // namespace toad
