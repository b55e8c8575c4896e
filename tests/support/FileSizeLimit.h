#pragma once

#include <csignal>
#include <sys/resource.h>

namespace toad::testing {

// Caps the size of files this process and the programs it starts may write, as a nearly full disk
// does: a write past the cap fails (EFBIG) instead of killing the writer.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

} // namespace toad::testing
