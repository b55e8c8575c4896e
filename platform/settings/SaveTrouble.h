#pragma once

#include <string_view>

namespace toad {

// Why the stored settings cannot be saved at the moment, if they cannot.
enum class SaveTrouble {
    None,
    DiskFull, // the last write found no space; it is tried again every flush
    ReadOnly, // the folder or the file is read-only: the saved progress is read, nothing is written
    Failing,  // another fault (a lock held elsewhere, an I/O error); tried again every flush
};

// The line the player sees while saving does not work, in English or Russian; empty while it works.
constexpr std::string_view noticeFor(SaveTrouble trouble, bool russian = false) {
    switch (trouble) {
    case SaveTrouble::None:
        return {};
    case SaveTrouble::DiskFull:
        return russian ? "Прогресс не сохраняется: диск заполнен"
                       : "Progress can't be saved: the disk is full";
    case SaveTrouble::ReadOnly:
        return russian ? "Папка сохранений только для чтения: в этот раз ничего не сохранится"
                       : "The save folder is read-only: nothing will be saved this session";
    case SaveTrouble::Failing:
        return russian ? "Прогресс сейчас не сохраняется" : "Progress can't be saved at the moment";
    }
    return {};
}

} // namespace toad
