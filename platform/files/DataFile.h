#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace toad {

// Opening a file of the data folder, where a player or another program may have put anything under
// its name: a pipe (FIFO) or a device, whose open or read would wait for ever; a symbolic link, or a
// second name (a hard link) of a file elsewhere, through which a write would change that file.
//
// Every open is made without waiting and then checked: only a regular file is read or written,
// and a write goes only into a file that is neither a symbolic link nor has another name. Anything
// else is a named fault; the file is left as it is.
class DataFile {
  public:
    // Opens `file` with `flags` (O_RDONLY, O_WRONLY | O_APPEND | O_CREAT, O_RDWR | O_CREAT, ...);
    // new files get the mode 0644. The descriptor blocks as usual once open. -1 with `error` naming
    // the file and the fault when it cannot be opened or is not one to use.
    static int open(const std::filesystem::path& file, int flags, std::string& error);

    // Why the game must not write `file` in place (through a library that opens it itself, as
    // SQLite does): it is a symbolic link, not a regular file, or has another name. Nothing when it
    // is absent or a plain file of its own.
    static std::optional<std::string> whyNotWritable(const std::filesystem::path& file);
    // Whether `file` is a regular file, following a link: a pipe or a device cannot be read
    // without the risk of waiting for ever.
    static bool isReadable(const std::filesystem::path& file);
};

} // namespace toad
