/*
 * Puts a byte-counting layer between SQLite and its default file system, by registering a copy of
 * the default VFS with its own open and delete as the new default. Each opened file gets a wrapper
 * whose methods forward to the real file, while writes, truncations and shared memory calls also
 * adjust a table of sizes by path. A request that would take the sum past the capacity is answered
 * with an SQLite error code and does not reach the real file. The file callbacks carry no pointer
 * to the disk, so they find it through one pointer that the constructor sets and the destructor
 * clears.
 */
#include "tests/support/SmallDisk.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace toad::testing {

namespace {

// The callbacks use this without a null check, so databases opened through the disk must be closed
// before it is destroyed.
SmallDisk* g_disk = nullptr;

} // namespace

// An open file: SQLite's own file object follows this header in the same allocation.
struct SmallDisk::File {
    // Must stay the first member: SQLite knows the allocation only as a sqlite3_file*, and of()
    // casts that pointer back to the header.
    sqlite3_file base;
    // Points into the same allocation, just past this header, so it is never freed on its own.
    sqlite3_file* real;
    std::string* path; // null for files without a name; those are not counted

    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* inner(sqlite3_file* file) { return of(file).real; }

    // The path copy made by open() is freed here, but the size entry stays in the table, since a
    // closed file still takes its space.
    static int close(sqlite3_file* file) {
        const int code = inner(file)->pMethods ? inner(file)->pMethods->xClose(inner(file)) : SQLITE_OK;
        delete of(file).path;
        return code;
    }
    // The space is claimed before the real write, so a refused write leaves the file untouched.
    // Only the end position counts: 4096 bytes at offset 8192 need a size of 12288, and
    // overwriting bytes already counted costs nothing.
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (of(file).path && !g_disk->grow(*of(file).path, offset + amount)) {
            return SQLITE_FULL;
        }
        return inner(file)->pMethods->xWrite(inner(file), data, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        // Here the real file goes first, so that space is given back only for a truncation that
        // worked.
        const int code = inner(file)->pMethods->xTruncate(inner(file), size);
        if (code == SQLITE_OK && of(file).path) {
            g_disk->shrink(*of(file).path, size);
        }
        return code;
    }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return inner(f)->pMethods->xRead(inner(f), data, amount, offset);
    }
    static int sync(sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return inner(f)->pMethods->xFileSize(inner(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
    static int unlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    }
    // The shared memory file grows on the disk too: a database in write-ahead mode cannot be read
    // or written while there is no room for it, as on a full disk.
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        // Pages count from 0, so mapping page 1 with a size of 32768 needs 2 * 32768 = 65536
        // bytes. Without `extend` SQLite only asks for what already exists, and nothing is
        // charged.
        if (extend && of(f).path &&
            !g_disk->grow(*of(f).path + "-shm", std::int64_t{page + 1} * std::int64_t{size})) {
            return SQLITE_IOERR_SHMSIZE;
        }
        return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        // The count drops to 0 only when the file is to be deleted; otherwise it remains on the
        // disk and keeps its space.
        if (deleteFlag && of(f).path) {
            g_disk->shrink(*of(f).path + "-shm", 0);
        }
        return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
    }

    // Memory-mapped reads are left out (version 2), so every write goes through write().
    static constexpr sqlite3_io_methods kMethods = {2,
                                                    close,
                                                    read,
                                                    write,
                                                    truncate,
                                                    sync,
                                                    fileSize,
                                                    lock,
                                                    unlock,
                                                    checkReservedLock,
                                                    fileControl,
                                                    sectorSize,
                                                    deviceCharacteristics,
                                                    shmMap,
                                                    shmLock,
                                                    shmBarrier,
                                                    shmUnmap,
                                                    nullptr,
                                                    nullptr};

    // SQLite passes in a block of szOsFile bytes; the header takes the first part and the real
    // file system opens its own file object in the rest.
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        File& wrapper = of(file);
        wrapper.real = reinterpret_cast<sqlite3_file*>(&wrapper + 1);
        wrapper.path = nullptr;
        // SQLite may call xClose even after a failed open if pMethods is set, so it stays null
        // until the real open has succeeded.
        wrapper.base.pMethods = nullptr;
        const int code = real->xOpen(real, name, wrapper.real, flags, outFlags);
        if (code != SQLITE_OK) {
            return code;
        }
        wrapper.base.pMethods = &kMethods;
        if (name != nullptr) {
            // A file that already has content counts in full from the moment it is opened, without
            // a capacity check. Assigning by path means that a second open of the same file does
            // not count it twice.
            sqlite3_int64 size = 0;
            wrapper.real->pMethods->xFileSize(wrapper.real, &size);
            wrapper.path = new std::string(name);
            g_disk->m_sizes[*wrapper.path] = size;
        }
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        const int code = real->xDelete(real, name, syncDir);
        // A failed removal keeps its count; erasing a name that was never counted does nothing.
        if (code == SQLITE_OK) {
            g_disk->m_sizes.erase(name);
        }
        return code;
    }
};

// Copying the default VFS keeps all its other entries, so only the fields set below differ.
SmallDisk::SmallDisk() : m_real(sqlite3_vfs_find(nullptr)), m_vfs(new sqlite3_vfs(*m_real)) {
    if (g_disk != nullptr) {
        throw std::logic_error("one small disk at a time");
    }
    g_disk = this;
    // SQLite allocates this many bytes for each file it opens, so it must cover both the header
    // and the real file object behind it.
    m_vfs->szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
    m_vfs->zName = "toad-small-disk";
    m_vfs->pAppData = m_real;
    m_vfs->xOpen = File::open;
    m_vfs->xDelete = File::remove;
    // The 1 makes this the default VFS, so databases opened without naming one land on the disk.
    sqlite3_vfs_register(m_vfs, 1);
}

SmallDisk::~SmallDisk() {
    // SQLite holds on to a registered VFS by pointer, so it has to be unregistered before it is
    // deleted; the real one then becomes the default again.
    sqlite3_vfs_unregister(m_vfs);
    sqlite3_vfs_register(m_real, 1);
    delete m_vfs;
    g_disk = nullptr;
}

std::int64_t SmallDisk::used() const {
    std::int64_t total = 0;
    for (const auto& [path, size] : m_sizes) {
        total += size;
    }
    return total;
}

// Claims space for a file and leaves its count unchanged on refusal. With a capacity of 10000 and
// 8192 in use, growing a file from 4096 to 8192 would make 12288, so it fails. A path seen for the
// first time starts at 0.
bool SmallDisk::grow(const std::string& path, std::int64_t newSize) {
    std::int64_t& size = m_sizes[path];
    // Checked before the capacity, so rewriting existing bytes still works when the capacity has
    // been set below what is in use.
    if (newSize <= size) {
        return true;
    }
    if (used() + (newSize - size) > m_capacity) {
        return false;
    }
    size = newSize;
    return true;
}

void SmallDisk::shrink(const std::string& path, std::int64_t newSize) {
    std::int64_t& size = m_sizes[path];
    // Taking the smaller value means a truncation to a larger size never raises the count.
    size = std::min(size, newSize);
}

} // namespace toad::testing
