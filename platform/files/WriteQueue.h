#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace toad {

// Whole-file writes done on a worker thread, so that the main thread never waits for the disk.
// Each file is written with writeFileAtomically, so a crash at any moment leaves it either the old
// whole file or the new whole one. A write of a file whose earlier write is still waiting replaces
// that one: only the newest contents need to reach the disk. Until a write is on disk, pending()
// gives its bytes, so a reader that asks first never sees a file older than one it wrote.
class WriteQueue {
  public:
    WriteQueue();
    ~WriteQueue(); // finishes every queued write
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void write(std::filesystem::path path, std::string bytes);
    // The newest bytes queued for `path` that are not yet on disk, or null.
    std::shared_ptr<const std::string> pending(const std::filesystem::path& path) const;
    // Waits until every write queued so far is on disk or has failed.
    void finish();
    // The writes that failed since the last call, each naming its file and the fault.
    std::vector<std::string> takeFailures();

  private:
    struct Entry {
        std::shared_ptr<const std::string> bytes;
        std::uint64_t sequence = 0;
    };
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // the worker: something to write, or stop
    std::condition_variable m_settled; // finish(): the queue emptied
    std::map<std::filesystem::path, Entry> m_pending;
    std::deque<std::filesystem::path> m_order; // files waiting for the worker, oldest first
    std::vector<std::string> m_failures;
    std::uint64_t m_sequence = 0;
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace toad
