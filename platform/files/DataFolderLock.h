#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace toad {

// Keeps other games off a data folder for as long as it lives: an exclusive flock on the folder's
// lock file, which also names the holder's process. Two games saving into one folder would each
// overwrite the other's coins and lists, so the second must stop before it writes anything.
//
// The lock goes with the open file: it ends when the holder exits or is killed, and a program the
// game starts (the web browser) does not inherit it.
class DataFolderLock {
  public:
    enum class Refusal {
        InUse,  // another game holds the folder
        Failed, // the folder is missing or the lock file cannot be opened
    };

    // Takes the lock of `folder`, creating its lock file when missing. A read-only folder that has
    // no lock file yet is let through unguarded: nothing can be written to it, by this game or
    // another. On a refusal `error` says why, naming the folder.
    static std::optional<DataFolderLock> take(const std::filesystem::path& folder, Refusal& refusal,
                                              std::string& error);
    // Takes the lock only where a game has used the folder (it holds a lock file): for tools that
    // write a file of a data folder, which may be any folder.
    static std::optional<DataFolderLock> takeIfUsed(const std::filesystem::path& folder, Refusal& refusal,
                                                    std::string& error);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // False for a read-only folder let through without a lock file.
    bool held() const { return m_fd >= 0; }

    static constexpr const char* kFileName = "toad.lock";

  private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}

    int m_fd;
};

} // namespace toad
