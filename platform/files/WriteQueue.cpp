/*
 * Merges commits on the calling thread and writes them on a worker thread, so that callers do not
 * wait for the disk unless they call finish(). A commit moves from m_waiting to m_inFlight, is
 * written with the mutex released, and is either dropped once landed or merged back under whatever
 * arrived meanwhile. Shared state changes under m_mutex; m_wake rouses the worker and m_settled
 * tells finish() that an attempt has ended. In an Emscripten build no thread is started, and the
 * same attempt runs inside submit() or finish().
 */
#include "platform/files/WriteQueue.h"

#include "platform/browser/BrowserStorage.h"
#include "platform/files/CommitJournal.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FaultPoint.h"

#include <cerrno>
#include <chrono>
#include <utility>

namespace toad {

namespace {

// How long a failing commit waits before it is tried again when nothing else asks for it.
constexpr std::chrono::seconds kRetryDelay{1};

// A full disk and a used-up quota both count as DiskFull; every other code is Failing. ReadOnly
// never comes from here, only from the row store's own trouble.
SaveTrouble troubleOfErrno(int code) {
    return code == ENOSPC || code == EDQUOT ? SaveTrouble::DiskFull : SaveTrouble::Failing;
}

} // namespace

WriteQueue::WriteQueue(std::filesystem::path folder, RowStore* rows)
    : m_folder(std::move(folder)), m_rows(rows) {
#ifndef __EMSCRIPTEN__
    // Started in the body, when every member the worker touches has been constructed.
    m_worker = std::thread([this] { work(); });
#endif
}

WriteQueue::~WriteQueue() {
    // Ordinary work gets its last attempt before m_stop is set, because work() stops retrying a
    // failed commit once it sees m_stop.
    finish();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void WriteQueue::submit(Commit commit) {
    if (commit.empty()) {
        return;
    }
    std::unique_lock lock(m_mutex);
    // Merging under the lock means several submits during one slow write become a single next
    // commit, with the later bytes winning.
    m_waiting.takeNewer(std::move(commit));
    m_retryNow = true; // a failed commit is tried again with it
#ifdef __EMSCRIPTEN__
    // A page has one thread, and its data folder is in memory: the commit lands at once.
    attempt(lock);
#else
    lock.unlock();
    m_wake.notify_one();
#endif
}

std::shared_ptr<const std::string> WriteQueue::pending(std::string_view fileName) const {
    std::lock_guard lock(m_mutex);
    // m_waiting is searched first because it is newer: when a file is being written and has been
    // submitted again since, the second bytes are the answer. The shared pointer keeps them alive
    // after the commit itself is dropped.
    for (const Commit* commit : {&m_waiting, &m_inFlight}) {
        if (const auto found = commit->files.find(fileName); found != commit->files.end()) {
            return found->second.bytes;
        }
    }
    return nullptr;
}

void WriteQueue::finish() {
    std::unique_lock lock(m_mutex);
#ifdef __EMSCRIPTEN__
    // Something waits here only when an earlier attempt failed, since submit() attempts at once.
    if (!m_waiting.empty()) {
        attempt(lock);
    }
#else
    // Attempt numbers tell a new failure from an old one. With m_attempts at 7 and a failed commit
    // waiting, the retry becomes attempt 8; if it fails too, m_lastFailedAttempt is 8, which is
    // past 7, and the wait ends. m_busy has to be checked as well, because m_waiting is already
    // empty while its commit is still being written.
    const std::uint64_t start = m_attempts;
    m_retryNow = true;
    m_wake.notify_one();
    m_settled.wait(lock, [&] { return !m_busy && (m_waiting.empty() || m_lastFailedAttempt > start); });
#endif
}

std::vector<LogLine> WriteQueue::takeLines() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_lines, {});
}

void WriteQueue::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // After a failure the commit is back in m_waiting, so the other wait's condition would be
        // true at once and the loop would spin on a failing disk. This wait leaves m_waiting out
        // and relies on the delay, a new request or the stop.
        if (m_lastFailed) {
            m_wake.wait_for(lock, kRetryDelay, [this] { return m_stop || m_retryNow; });
        } else {
            m_wake.wait(lock, [this] { return m_stop || m_retryNow || !m_waiting.empty(); });
        }
        // Cleared before the attempt and under the lock, so a submit() that comes during the write
        // sets it again and the next wait returns at once.
        m_retryNow = false;
        // At exit a disk that keeps failing must not hold the game: what is left is lost, or put in
        // place from its journal at the next start.
        if (m_waiting.empty() || (m_stop && m_lastFailed)) {
            if (m_stop) {
                return;
            }
            continue;
        }
        attempt(lock);
    }
}

void WriteQueue::attempt(std::unique_lock<std::mutex>& lock) {
    // From here until the lock is taken again m_inFlight is not changed, so land() can read it
    // without the lock while pending() reads it too.
    m_inFlight = std::exchange(m_waiting, {});
    m_busy = true;
    lock.unlock();
    std::vector<LogLine> lines;
    std::string error;
    SaveTrouble trouble = SaveTrouble::None;
    const bool landed = land(m_inFlight, lines, error, trouble);
    if (landed) {
        // The copy in the browser's storage is taken once the commit's files are all written.
        saveDataFolderToBrowserStorage();
    }
    lock.lock();
    // Counted before the outcome is recorded, so that m_lastFailedAttempt gets this attempt's own
    // number.
    ++m_attempts;
    m_busy = false;
    if (landed) {
        m_inFlight = {};
        if (m_lastFailed) {
            lines.push_back({LogLevel::Info, "Saving to " + m_folder.string() + " works again"});
        }
        m_lastFailed = false;
        m_lastError.clear();
        m_trouble = SaveTrouble::None;
    } else {
        // Newer submits may have filled m_waiting during the write; the failed commit goes in
        // beneath them and must not replace their bytes.
        m_waiting.takeOlder(std::exchange(m_inFlight, {}));
        m_lastFailed = true;
        m_lastFailedAttempt = m_attempts;
        m_trouble = trouble;
        // One line per kind of failure, not one a second while the disk stays full.
        if (error != m_lastError) {
            m_lastError = error;
            lines.push_back({LogLevel::Error, error + "; kept and tried again"});
        }
    }
    m_lines.insert(m_lines.end(), std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    m_settled.notify_all();
}

bool WriteQueue::land(const Commit& commit, std::vector<LogLine>& lines, std::string& error,
                      SaveTrouble& trouble) {
    // One file without rows counts 1 and needs no journal; one file with rows counts 2 and does. A
    // commit that only asks for a checkpoint counts 0 and goes straight to storeRows().
    const bool alone = commit.files.size() + (commit.rows.empty() ? 0 : 1) <= 1;
    if (alone) {
        for (const auto& [name, write] : commit.files) {
            if (!putFile(name, write, error, trouble)) {
                return false;
            }
        }
        if (!storeRows(commit, false, lines, error, trouble)) {
            return false;
        }
    } else {
        // The journal must be in place before the first file is touched; otherwise an interruption
        // between two files would leave a mix of old and new with nothing to complete it.
        const FileWrite journalWrite{std::make_shared<const std::string>(CommitJournal::encode(commit)), {}};
        if (!putFile(std::string(CommitJournal::kFileName), journalWrite, error, trouble)) {
            return false;
        }
        for (const auto& [name, write] : commit.files) {
            if (!putFile(name, write, error, trouble)) {
                return false;
            }
        }
        // Durable here because the journal goes next: rows not yet on the disk would have no other
        // copy after a power cut.
        if (!storeRows(commit, true, lines, error, trouble)) {
            return false;
        }
        const std::filesystem::path journalPath = m_folder / CommitJournal::kFileName;
        // A journal that cannot be removed fails the whole commit, so the next attempt writes the
        // journal, files and rows again.
        if (!FaultPoint::run([&] { return removeFileDurably(journalPath, error); })) {
            error = journalPath.string() + ": could not remove the finished commit: " + error;
            trouble = troubleOfErrno(errno);
            return false;
        }
    }
    // Reported only after every step has succeeded, so a commit that fails half way announces no
    // saved files.
    for (const auto& [name, write] : commit.files) {
        if (!write.landedLine.empty()) {
            lines.push_back({LogLevel::Info, write.landedLine});
        }
    }
    return true;
}

bool WriteQueue::putFile(const std::string& name, const FileWrite& write, std::string& error,
                         SaveTrouble& trouble) {
    const std::filesystem::path path = m_folder / name;
    if (writeFileAtomically(path, *write.bytes, error)) {
        return true;
    }
    trouble = troubleOfErrno(errno);
    error = path.string() + ": could not save: " + error;
    return false;
}

bool WriteQueue::storeRows(const Commit& commit, bool durable, std::vector<LogLine>& lines,
                           std::string& error, SaveTrouble& trouble) {
    // Without a row store the rows and the checkpoint are passed over and count as done, so the
    // files can still land.
    if (m_rows == nullptr) {
        return true;
    }
    if (!commit.rows.empty() &&
        !FaultPoint::run([&] { return m_rows->storeRows(commit.rows, durable, lines); })) {
        // A failed store that reports no trouble still has to give a reason, since None would read
        // as saving normally.
        trouble = m_rows->trouble() != SaveTrouble::None ? m_rows->trouble() : SaveTrouble::Failing;
        error = "the settings could not be saved";
        return false;
    }
    // Folding comes after the rows, so it can take them in as well; it returns no result and
    // cannot fail the commit.
    if (commit.checkpoint) {
        m_rows->foldLog();
    }
    return true;
}

} // namespace toad
