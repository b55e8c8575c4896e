/*
 * Holds the list files of one move in memory and writes the changed ones back at its end. tasks
 * and items load a list on first use and hand out the stored copy after that; the caller edits it
 * and reports its name through changed, since edits are not detected. saveChanged then writes the
 * reported lists unless an unreadable file has blocked the move.
 */
#include "delivery/OpenLists.h"

#include "delivery/ItemsListUtility.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace toad {

namespace {

// The last parameter is never read: its type alone lets the template below choose between the two
// loaders.
ListLoad<TaskDataList> loadNamed(const DataFolder& folder, const Log& log, std::string_view name,
                                 const TaskDataList*) {
    return ItemsListUtility::loadTaskList(folder, log, name);
}

ListLoad<ItemList> loadNamed(const DataFolder& folder, const Log& log, std::string_view name,
                             const ItemList*) {
    return ItemsListUtility::loadList(folder, log, name);
}

} // namespace

template <class List>
bool OpenLists::load(std::map<std::string, List, std::less<>>& open, const std::string& name) {
    if (open.contains(name)) {
        return true;
    }
    ListLoad<List> load = loadNamed(m_folder, m_log, name, static_cast<const List*>(nullptr));
    if (load.loaded()) {
        open.emplace(name, std::move(load.list));
        return true;
    }
    // A block is never lifted, so it holds for the whole life of this object.
    if (load.status == ListLoadStatus::Unreadable) {
        m_blocked = true;
    } else if (load.status == ListLoadStatus::Refused) {
        ItemsListUtility::keepDamagedAside(m_folder, m_log, name, load.error);
    } else {
        m_log.warning("The list " + name + ".save is missing; this move goes on without it");
    }
    return false;
}

TaskDataList* OpenLists::tasks(const std::string& name) {
    // Map entries do not move when others are added, so a returned pointer stays valid while
    // further lists are loaded. A failed load stores nothing, and the next call tries the file
    // again.
    return load(m_tasks, name) ? &m_tasks.at(name) : nullptr;
}

ItemList& OpenLists::items(const std::string& name) {
    if (!load(m_items, name)) {
        // The empty list also stands in after an unreadable file, but then saveChanged writes
        // nothing, so it cannot replace that file.
        m_items.emplace(name, ItemList{});
    }
    return m_items.at(name);
}

void OpenLists::changed(const std::string& name) {
    // A name is kept once, at the place of its first change, which sets the order of saving.
    if (std::find(m_changed.begin(), m_changed.end(), name) == m_changed.end()) {
        m_changed.push_back(name);
    }
}

bool OpenLists::saveChanged() {
    if (m_blocked) {
        return false;
    }
    bool saved = true;
    for (const std::string& name : m_changed) {
        if (const auto tasks = m_tasks.find(name); tasks != m_tasks.end()) {
            // The save stands before `&& saved` so that it runs even after an earlier one failed;
            // the other way round, one failure would skip the rest.
            saved = ItemsListUtility::saveListObj(m_folder, m_log, tasks->second, name) && saved;
        } else if (const auto items = m_items.find(name); items != m_items.end()) {
            saved = ItemsListUtility::saveListObj(m_folder, m_log, items->second, name) && saved;
        }
    }
    m_changed.clear();
    return saved;
}

} // namespace toad
