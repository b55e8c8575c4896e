/*
 * Reads, replaces and removes whole files in one folder, either at once or through a background
 * queue. Without the queue, writeFile goes straight through a temporary file, fsync and rename;
 * once startBackgroundWrites has made it, writes collect in m_gathered until commit, finishWrites
 * or stopBackgroundWrites hands them over as one Commit. Lookups go from newest to oldest:
 * gathered, queued, then disk. At a start, takeInterruptedCommit comes first, because
 * startBackgroundWrites takes its result as the first thing to submit. The free functions below do
 * the disk work and report faults as text in `error`.
 */
#include "platform/files/DataFolder.h"

#include "platform/browser/BrowserStorage.h"
#include "platform/files/CommitJournal.h"
#include "platform/files/DataFile.h"
#include "platform/files/FaultPoint.h"
#include "platform/files/WriteQueue.h"
#include "platform/log/ErrnoText.h"
#include "platform/log/Log.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace toad {

namespace {

std::string lastError() {
    return errnoText(errno);
}

// Closes a file descriptor when it goes out of scope.
class FileHandle {
  public:
    // Takes over the descriptor. A negative one from a failed open is allowed; the destructor then
    // does nothing.
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int get() const { return m_fd; }
    // Closes now, reporting the failure a deferred close would swallow.
    bool close() {
        const int fd = m_fd;
        // Forgotten before the close, even one that fails, so that the destructor cannot close the
        // same number again after another file has got it.
        m_fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int m_fd;
};

// write may take fewer bytes than it is offered: if 4096 of 10000 are taken, the next round offers
// the other 5904. Empty input succeeds without a write. On false, errno is still the one write
// set.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable.
bool syncFolder(const std::filesystem::path& folder) {
    // Flushing a file covers its contents but not the folder entry that names it, so the folder
    // needs its own fsync.
    FileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return handle.get() >= 0 && ::fsync(handle.get()) == 0;
}

// The whole of writeFileAtomically but its fault point.
bool putFileInPlace(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // Checked before the temporary file is made, so a refusal leaves nothing to clean up.
    if (const std::optional<std::string> why = whyNotReplaceable(path)) {
        error = "will not write over " + path.string() + ": " + *why;
        return false;
    }
    // A bare file name has an empty parent path, which cannot be opened as a folder. The temporary
    // file has to share the target's folder because rename does not work across file systems.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // For "/d/a.txt" the template is "/d/.a.txt.XXXXXX.tmp-write". mkstemps fills in the six X's
    // in place and needs the suffix length to find them; removeStrayTemporaries knows such files
    // by that suffix.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    temporary += kTemporarySuffix;
    FileHandle file(::mkstemps(temporary.data(), static_cast<int>(kTemporarySuffix.size())));
    if (file.get() < 0) {
        error = "cannot create a temporary file in " + folder.string() + ": " + lastError();
        return false;
    }
    const auto fail = [&](std::string_view step) {
        // Saved first, since unlink may overwrite errno.
        const int fault = errno;
        error = std::string(step) + ": " + lastError();
        ::unlink(temporary.c_str());
        errno = fault; // the caller tells a full disk from other faults
        return false;
    };
    if (!writeAll(file.get(), bytes)) {
        return fail("cannot write " + temporary);
    }
    // The contents must be on disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (::fsync(file.get()) != 0) {
        return fail("cannot flush " + temporary);
    }
    // Closed by hand because some file systems report a write error only here, while the old file
    // can still be kept.
    if (!file.close()) {
        return fail("cannot close " + temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("cannot replace " + path.string());
    }
    // After the rename there is no temporary file left to unlink, so this step does not go through
    // fail().
    if (!syncFolder(folder)) {
        error = "the new file is in place, but flushing the folder " + folder.string() +
                " failed: " + lastError();
        return false;
    }
    return true;
}

} // namespace

DataFolder::DataFolder(std::filesystem::path root) : m_root(std::move(root)) {
    // "dir/" would show as "dir//name.save" in log lines.
    if (!m_root.has_filename() && m_root.has_parent_path() && m_root != m_root.root_path()) {
        // "/a/toad/" has no file name and its parent path is "/a/toad". The root "/" is left as it
        // is.
        m_root = m_root.parent_path();
    }
}

// Defined here because unique_ptr needs the complete WriteQueue to destroy it.
DataFolder::~DataFolder() = default;

std::filesystem::path DataFolder::defaultRoot() {
    // An empty XDG_DATA_HOME means "not set" (the home's .local/share); SDL would take it as a
    // folder and put the saves at /toad.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome == '\0') {
        unsetenv("XDG_DATA_HOME");
    }
    char* prefPath = SDL_GetPrefPath("toad", "toad-desert");
    if (prefPath == nullptr) {
        // SDL returns null when it has no folder to give; the working directory takes its place.
        return std::filesystem::current_path();
    }
    std::filesystem::path root(prefPath);
    SDL_free(prefPath);
    return root;
}

// Must run while nothing is writing to the folder: the temporary file of a write in progress has
// the same suffix and would be removed too.
void DataFolder::removeStrayTemporaries(const Log& log) const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_root, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !name.ends_with(kTemporarySuffix)) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) {
            log.warning("Removed a temporary file left by an interrupted write: " + entry.path().string());
        } else {
            log.warning("Could not remove the temporary file " + entry.path().string() + ": " +
                        removeError.message());
        }
    }
}

std::optional<Commit> DataFolder::takeInterruptedCommit(const Log& log) const {
    const std::filesystem::path journal = pathOf(CommitJournal::kFileName);
    std::error_code missing;
    // symlink_status does not follow links, so even a link that leads nowhere counts as a journal
    // and goes on to the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(journal, missing))) {
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> bytes = readWholeFile(journal, error);
    if (!bytes) {
        // Not damage: it may read at the next start. This session goes on from the files as they are.
        log.error("Cannot read the interrupted save " + journal.string() + " (" + error +
                  "); it is left where it is");
        return std::nullopt;
    }
    std::optional<Commit> commit = CommitJournal::decode(*bytes);
    if (!commit) {
        log.warning("Dropped " + journal.string() +
                    ": a save the game was stopped in the middle of writing; "
                    "the saved game is as it was before it");
        if (!removeFileDurably(journal, error)) {
            log.error("Cannot remove " + journal.string() + ": " + error);
        }
        return std::nullopt;
    }
    log.info("Finishing the save the game was stopped in: " + journal.string());
    // The journal is not removed on this path; only its decoded contents are handed on.
    return commit;
}

// A second call keeps the queue it finds and ignores the new `rows`. `first` bypasses m_gathered
// and is submitted straight away, ahead of any later commit().
void DataFolder::startBackgroundWrites(RowStore* rows, std::optional<Commit> first) {
    if (!m_writes) {
        m_writes = std::make_unique<WriteQueue>(m_root, rows);
    }
    if (first) {
        m_writes->submit(std::move(*first));
    }
}

void DataFolder::stopBackgroundWrites() {
    if (m_writes) {
        // The exchange also empties m_gathered; otherwise readFile would go on returning these
        // bytes instead of the file on disk.
        m_writes->submit(std::exchange(m_gathered, {}));
        // With m_writes null, writeFile writes at once again.
        m_writes.reset();
    }
}

bool DataFolder::writeFile(std::string_view fileName, std::string bytes, std::string& error, const Log* log,
                           std::string landedLine) const {
    if (m_writes) {
        // A second write of the same name before the commit replaces the first, landed line
        // included, so only the last contents are submitted. `log` and `error` are not used on
        // this path.
        m_gathered.files.insert_or_assign(
            std::string(fileName),
            FileWrite{std::make_shared<const std::string>(std::move(bytes)), std::move(landedLine)});
        return true;
    }
    if (!writeFileAtomically(pathOf(fileName), bytes, error)) {
        return false;
    }
    if (log != nullptr && !landedLine.empty()) {
        log->info(landedLine);
    }
    return true;
}

// Does nothing without the queue: `rows` is then dropped, while files have already been written by
// writeFile.
void DataFolder::commit(Rows rows) const {
    if (m_writes) {
        Commit commit = std::exchange(m_gathered, {});
        commit.rows = std::move(rows);
        m_writes->submit(std::move(commit));
    }
}

void DataFolder::requestCheckpoint() const {
    if (m_writes) {
        // A commit of its own, so that what is gathered stays together for the next commit().
        Commit commit;
        commit.checkpoint = true;
        m_writes->submit(std::move(commit));
    }
}

std::optional<std::string> DataFolder::readFile(std::string_view fileName, std::string& error) const {
    // With "A" on disk, "B" queued and "C" gathered, the answer is "C".
    if (const auto gathered = m_gathered.files.find(fileName); gathered != m_gathered.files.end()) {
        return *gathered->second.bytes;
    }
    if (m_writes) {
        // The shared pointer keeps the bytes alive during the copy, even if the worker lets go of
        // them meanwhile.
        if (const std::shared_ptr<const std::string> queued = m_writes->pending(fileName)) {
            return *queued;
        }
    }
    return readWholeFile(pathOf(fileName), error);
}

bool DataFolder::fileExists(std::string_view fileName) const {
    if (m_gathered.files.contains(fileName) || (m_writes && m_writes->pending(fileName))) {
        return true;
    }
    std::error_code status;
    // Only a definite "not found" counts as missing; a file whose status cannot be read counts as
    // present.
    return std::filesystem::status(pathOf(fileName), status).type() != std::filesystem::file_type::not_found;
}

void DataFolder::finishWrites(const Log& log) const {
    if (m_writes) {
        // What is gathered has to be submitted before finish(), which knows only the queue; the
        // report comes last to include the outcome.
        commit();
        m_writes->finish();
        reportWrites(log);
    }
}

void DataFolder::reportWrites(const Log& log) const {
    if (m_writes) {
        for (const LogLine& line : m_writes->takeLines()) {
            log.write(line.level, line.text);
        }
    }
}

SaveTrouble DataFolder::saveTrouble() const {
    const SaveTrouble trouble = m_writes ? m_writes->trouble() : SaveTrouble::None;
    // The queue's own trouble takes precedence; failing browser storage shows only when the queue
    // reports none.
    return trouble == SaveTrouble::None && browserStorageFails() ? SaveTrouble::Failing : trouble;
}

std::optional<std::string> whyNotReplaceable(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    // Tested before `code`, which a missing file may set as well: a new name is fine as long as
    // its folder exists.
    if (status.type() == fs::file_type::not_found) {
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, code)) {
            return "there is no folder " + folder.string();
        }
        return std::nullopt;
    }
    if (code) {
        return code.message();
    }
    switch (status.type()) {
    case fs::file_type::regular:
        return std::nullopt;
    case fs::file_type::directory:
        return "it is a folder";
    case fs::file_type::character:
    case fs::file_type::block:
        return "it is a device";
    case fs::file_type::fifo:
        return "it is a pipe";
    case fs::file_type::socket:
        return "it is a socket";
    default:
        return "it is not a regular file";
    }
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // The whole replacement counts as one durable operation. When armed to fail, putFileInPlace
    // does not run, errno is EIO and `error` keeps its earlier text.
    return FaultPoint::run([&] { return putFileInPlace(path, bytes, error); });
}

bool removeFileDurably(const std::filesystem::path& path, std::string& error) {
    // A missing file still goes on to the folder flush, as an earlier removal may not have reached
    // the disk.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + path.string() + ": " + lastError();
        return false;
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!syncFolder(folder)) {
        error = "cannot flush the folder " + folder.string() + ": " + lastError();
        return false;
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error) {
    // Only a regular file: a pipe put under a list's name would hold the open or the read for ever.
    FileHandle file(DataFile::open(path, O_RDONLY, error));
    struct stat info {};
    if (file.get() < 0) {
        return std::nullopt;
    }
    if (::fstat(file.get(), &info) != 0) {
        error = "cannot examine " + path.string() + ": " + lastError();
        return std::nullopt;
    }
    // Read straight into the string, with a byte to spare so that the end shows without a regrowth;
    // a file that grows meanwhile is read to its new end.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // For a 10-byte file the buffer has 11: one read fills 10, the next asks for 1 and gets 0,
        // the end. If the file has grown and fills all 11, the buffer doubles to 22. Room is
        // needed before each read, since a read of zero bytes would look like the end.
        if (filled == bytes.size()) {
            bytes.resize(2 * bytes.size());
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "cannot read " + path.string() + ": " + lastError();
            return std::nullopt;
        }
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<std::size_t>(got);
    }
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& error) {
    namespace fs = std::filesystem;
    // A link that leads nowhere counts as taken, since the rename would replace it. A name whose
    // status cannot be read counts as free, which ends the search and leaves the rename to report
    // the fault.
    const auto isTaken = [](const fs::path& candidate) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(candidate, ignored));
    };
    fs::path target;
    for (int n = 1; target.empty(); ++n) {
        fs::path candidate = path;
        candidate += ".damaged-" + std::to_string(n);
        if (!isTaken(candidate)) {
            target = std::move(candidate);
        }
    }
    std::error_code code;
    fs::rename(path, target, code);
    if (code) {
        error = code.message();
        return std::nullopt;
    }
    return target;
}

} // namespace toad
