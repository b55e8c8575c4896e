#pragma once

#include <cstdint>
#include <map>
#include <string>

struct sqlite3_vfs;

namespace toad::testing {

// A disk of a set size under SQLite, for as long as the object lives: every database opened
// meanwhile (through the default file system) stores its files as usual, but a write that would
// take the files of the disk past its capacity fails as a full disk does, and a truncation or a
// removal frees the space again. The shared memory file of a database in write-ahead mode counts
// once it is mapped, and a map that would not fit fails as it does on a full disk.
class SmallDisk {
  public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Bytes the files opened so far take now.
    std::int64_t used() const;
    void setCapacity(std::int64_t bytes) { m_capacity = bytes; }

  private:
    struct File;
    friend struct File;
    bool grow(const std::string& path, std::int64_t newSize);
    void shrink(const std::string& path, std::int64_t newSize);

    std::int64_t m_capacity = INT64_MAX;
    std::map<std::string, std::int64_t> m_sizes;
    sqlite3_vfs* m_real;
    sqlite3_vfs* m_vfs;
};

} // namespace toad::testing
