#pragma once

#include "platform/files/Commit.h"

#include <optional>
#include <string>
#include <string_view>

namespace toad {

// A commit as one file of the data folder, written whole and made durable before any of its files or
// rows is put in place: a kill or a power cut in the middle of putting them in place leaves the
// journal, and the next start puts all of it in place again. The bytes end with a checksum over
// all before it, so a journal the disk did not keep whole is told apart and dropped, as a commit
// that never happened.
//
// Layout, little-endian: the magic line, the file count, then per file its name and its bytes; the
// row count, then per row its key, its kind (0 int, 1 float, 2 string) and its value; the checksum
// (64-bit FNV-1a). Names and strings are a 32-bit length and the bytes, file contents a 64-bit one.
class CommitJournal {
  public:
    static constexpr std::string_view kFileName = "commit.journal";

    static std::string encode(const Commit& commit);
    // The commit, or nothing when the bytes are torn, damaged or name a file outside the folder.
    static std::optional<Commit> decode(std::string_view bytes);
};

} // namespace toad
