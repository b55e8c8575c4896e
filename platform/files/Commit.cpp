/*
 * Merges commits key by key: insert_or_assign lets newer entries win, map merge keeps the entries
 * already present, and a checkpoint asked for by either side stays asked for.
 */
#include "platform/files/Commit.h"

namespace toad {

void Commit::takeNewer(Commit&& newer) {
    for (auto& [name, write] : newer.files) {
        files.insert_or_assign(name, std::move(write));
    }
    for (auto& [key, value] : newer.rows) {
        rows.insert_or_assign(key, std::move(value));
    }
    checkpoint = checkpoint || newer.checkpoint;
}

void Commit::takeOlder(Commit&& older) {
    files.merge(older.files);
    rows.merge(older.rows);
    checkpoint = checkpoint || older.checkpoint;
}

} // namespace toad
