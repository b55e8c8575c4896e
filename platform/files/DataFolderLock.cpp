#include "platform/files/DataFolderLock.h"

#include "platform/files/DataFile.h"
#include "platform/log/ErrnoText.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace toad {

namespace {

// The process id the holder wrote into the lock file, when it reads as one.
std::optional<long> holderOf(int fd) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) {
        return std::nullopt;
    }
    long pid = 0;
    const auto [end, ec] = std::from_chars(text, text + got, pid);
    if (ec != std::errc() || pid <= 0 || (end != text + got && *end != '\n')) {
        return std::nullopt;
    }
    return pid;
}

// Replaces the lock file's content with this process's id, for the message a second game shows.
void writeHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

// The lock file opened for reading and writing, or only for reading in a read-only folder
// (`writable` false). -1 with errno and `error` set when it cannot be opened. Its pid is written
// only into the folder's own regular file: never through a link to a file elsewhere.
int openLockFile(const std::filesystem::path& file, bool& writable, std::string& error) {
    writable = true;
    const int fd = DataFile::open(file, O_RDWR | O_CREAT, error);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) {
        return fd;
    }
    // flock needs no write access: a lock file of a read-only folder still keeps games apart.
    writable = false;
    return DataFile::open(file, O_RDONLY, error);
}

} // namespace

std::optional<DataFolderLock> DataFolderLock::take(const std::filesystem::path& folder, Refusal& refusal,
                                                   std::string& error) {
    const std::filesystem::path file = folder / kFileName;
    bool writable = true;
    std::string openError;
    const int fd = openLockFile(file, writable, openError);
    if (fd < 0) {
        if (!writable && errno == ENOENT) {
            return DataFolderLock(-1);
        }
        refusal = Refusal::Failed;
        error = "cannot use the data folder " + folder.string() + ": " + openError;
        return std::nullopt;
    }
    DataFolderLock lock(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        refusal = errno == EWOULDBLOCK ? Refusal::InUse : Refusal::Failed;
        if (refusal == Refusal::InUse) {
            const std::optional<long> holder = holderOf(fd);
            error = "the data folder " + folder.string() + " is in use: another game is using it" +
                    (holder ? " (process " + std::to_string(*holder) + ")" : std::string()) +
                    "; close that game or give this one another --data-dir";
        } else {
            error = "cannot lock the data folder " + folder.string() + ": " + errnoText(errno);
        }
        return std::nullopt;
    }
    if (writable) {
        writeHolder(fd);
    }
    return lock;
}

std::optional<DataFolderLock> DataFolderLock::takeIfUsed(const std::filesystem::path& folder,
                                                         Refusal& refusal, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / kFileName, ignored))) {
        return DataFolderLock(-1);
    }
    return take(folder, refusal, error);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd); // the lock ends with its file; the file stays for the next game
    }
}

} // namespace toad
