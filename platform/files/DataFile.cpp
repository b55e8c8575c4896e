#include "platform/files/DataFile.h"

#include "platform/log/ErrnoText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toad {

namespace {

bool writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}

// What is wrong with a file of this kind and number of names, for the use `flags` asks.
std::optional<std::string> faultOf(const struct stat& info, bool writing) {
    if (S_ISLNK(info.st_mode)) {
        return "is a symbolic link, which the game does not write through";
    }
    if (!S_ISREG(info.st_mode)) {
        return "is not a regular file (a pipe, a device or a folder), which the game does not use";
    }
    if (writing && info.st_nlink > 1) {
        return "has another name (a hard link) elsewhere, which the game does not write through";
    }
    return std::nullopt;
}

} // namespace

int DataFile::open(const std::filesystem::path& file, int flags, std::string& error) {
    const bool writing = writes(flags);
    // Cut only once the file is known to be ours: a second name's file would lose its bytes.
    const bool truncate = (flags & O_TRUNC) != 0;
    // Without waiting: an open of a pipe for writing would wait for a reader, a read for a writer.
    const int fd =
        ::open(file.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC | (writing ? O_NOFOLLOW : 0), 0644);
    if (fd < 0) {
        // A link refused, or a pipe without a reader: say what the file is rather than the errno.
        const int openError = errno;
        struct stat info {};
        const std::optional<std::string> fault =
            ::lstat(file.c_str(), &info) == 0 ? faultOf(info, writing) : std::nullopt;
        error = file.string() + (fault ? " " + *fault : ": cannot open: " + errnoText(openError));
        errno = fault ? EPERM : openError;
        return -1;
    }
    struct stat info {};
    std::optional<std::string> fault =
        ::fstat(fd, &info) != 0 ? "cannot be examined: " + errnoText(errno) : faultOf(info, writing);
    if (!fault && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        fault = "cannot be opened for waiting reads and writes: " + errnoText(errno);
    }
    if (!fault && truncate && ::ftruncate(fd, 0) != 0) {
        fault = "cannot be emptied: " + errnoText(errno);
    }
    if (fault) {
        ::close(fd);
        error = file.string() + " " + *fault;
        errno = EPERM;
        return -1;
    }
    return fd;
}

std::optional<std::string> DataFile::whyNotWritable(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        return std::nullopt; // absent: it will be made as the game's own
    }
    if (std::optional<std::string> fault = faultOf(info, true)) {
        return file.string() + " " + *fault;
    }
    return std::nullopt;
}

bool DataFile::isReadable(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace toad
