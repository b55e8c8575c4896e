#pragma once

#include "platform/files/RowStore.h"

#include <map>
#include <memory>
#include <string>

namespace toad {

// The new contents of one file of the data folder, and what the log says once they are on disk.
struct FileWrite {
    std::shared_ptr<const std::string> bytes;
    std::string landedLine; // empty: nothing
};

// One commit of the data folder: the new bytes of each list file and the settings rows that whole
// player actions changed, to land on the disk together or not at all. Commits waiting for the disk
// merge into one, the newer contents of a file or a row winning, which still holds whole actions.
struct Commit {
    std::map<std::string, FileWrite, std::less<>> files; // by file name in the data folder
    Rows rows;
    bool checkpoint = false; // the settings' write-ahead log is folded in once the rows are written

    bool empty() const { return files.empty() && rows.empty() && !checkpoint; }
    // Takes `newer` over this one: its files and rows replace those of the same name.
    void takeNewer(Commit&& newer);
    // Takes back `older` (a commit that failed) under this one: only what this one lacks.
    void takeOlder(Commit&& older);
};

} // namespace toad
