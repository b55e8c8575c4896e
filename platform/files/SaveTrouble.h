#pragma once

namespace toad {

// Why progress cannot be saved at the moment, if it cannot: the stored settings' trouble, or the
// data folder's commits'.
enum class SaveTrouble {
    None,
    DiskFull, // the last write found no space; it is tried again every flush
    ReadOnly, // the folder or the file is read-only: the saved progress is read, nothing is written
    Failing,  // another fault (a lock held elsewhere, an I/O error); tried again every flush
};

} // namespace toad
