#pragma once

#include "platform/files/Commit.h"
#include "platform/files/RowStore.h"
#include "platform/files/SaveTrouble.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace toad {

// The data folder's commits, written on a worker thread so that the main thread never waits for the
// disk. A commit that changes more than one file or store goes through the commit journal: the
// journal made durable, then each file put in place (writeFileAtomically) and the settings rows
// stored durably, then the journal removed; a kill or a power cut at any moment leaves the old state
// or a journal that puts the new one in place at the next start. A commit of one file, or of rows
// only, is atomic on its own and goes straight to its store.
//
// Commits waiting for the worker merge into one. A commit that fails is kept, under what came since,
// and tried again at the next commit, a second later, and when finish() is called; until it lands,
// pending() gives its bytes, so a reader never sees a file older than one it wrote.
class WriteQueue {
  public:
    // `rows`, when given, receives the commits' settings rows; it is used only by the worker.
    WriteQueue(std::filesystem::path folder, RowStore* rows);
    ~WriteQueue(); // finishes, and gives up on what still fails
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void submit(Commit commit);
    // The newest bytes of `fileName` not yet on disk, or null.
    std::shared_ptr<const std::string> pending(std::string_view fileName) const;
    // Waits until every commit so far has landed, or has failed once more.
    void finish();
    // What the log should say since the last call: files saved, failures, a save working again.
    std::vector<LogLine> takeLines();
    // Why commits do not land at the moment, if they do not.
    SaveTrouble trouble() const { return m_trouble; }

  private:
    void work();
    // Takes the waiting commit and lands it; called with the lock held, which it lets go meanwhile.
    void attempt(std::unique_lock<std::mutex>& lock);
    bool land(const Commit& commit, std::vector<LogLine>& lines, std::string& error, SaveTrouble& trouble);
    bool putFile(const std::string& name, const FileWrite& write, std::string& error, SaveTrouble& trouble);
    bool storeRows(const Commit& commit, bool durable, std::vector<LogLine>& lines, std::string& error,
                   SaveTrouble& trouble);

    std::filesystem::path m_folder;
    RowStore* m_rows;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // the worker: something to write, a retry, or stop
    std::condition_variable m_settled; // finish(): an attempt ended
    Commit m_waiting;
    Commit m_inFlight; // written only by the worker, read by pending() under the lock
    bool m_busy = false;
    bool m_retryNow = false;
    bool m_lastFailed = false;
    bool m_stop = false;
    std::uint64_t m_attempts = 0;
    std::uint64_t m_lastFailedAttempt = 0;
    std::string m_lastError;
    std::vector<LogLine> m_lines;
    std::atomic<SaveTrouble> m_trouble{SaveTrouble::None};
    std::thread m_worker;
};

} // namespace toad
