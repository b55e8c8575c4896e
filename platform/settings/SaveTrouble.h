#pragma once

namespace toad {

// Why the stored settings cannot be saved at the moment, if they cannot.
enum class SaveTrouble {
    None,
    DiskFull, // the last write found no space; it is tried again every flush
    ReadOnly, // the folder or the file is read-only: the saved progress is read, nothing is written
    Failing,  // another fault (a lock held elsewhere, an I/O error); tried again every flush
};

} // namespace toad
