#include "platform/files/WriteQueue.h"

#include "platform/files/DataFolder.h"

#include <algorithm>
#include <utility>

namespace toad {

WriteQueue::WriteQueue() {
#ifndef __EMSCRIPTEN__
    m_worker = std::thread([this] { work(); });
#endif
}

WriteQueue::~WriteQueue() {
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

void WriteQueue::write(std::filesystem::path path, std::string bytes) {
#ifdef __EMSCRIPTEN__
    // A page has one thread, and its data folder is in memory: the write is done at once.
    if (std::string error; !writeFileAtomically(path, bytes, error)) {
        m_failures.push_back(path.string() + ": could not save: " + error);
    }
    return;
#endif
    {
        std::lock_guard lock(m_mutex);
        Entry& entry = m_pending[path];
        const bool waiting = entry.bytes != nullptr;
        entry.bytes = std::make_shared<const std::string>(std::move(bytes));
        entry.sequence = ++m_sequence;
        // A file already waiting keeps its place and goes out with the new bytes.
        if (!waiting || std::find(m_order.begin(), m_order.end(), path) == m_order.end()) {
            m_order.push_back(std::move(path));
        }
    }
    m_wake.notify_one();
}

std::shared_ptr<const std::string> WriteQueue::pending(const std::filesystem::path& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_pending.find(path);
    return found == m_pending.end() ? nullptr : found->second.bytes;
}

void WriteQueue::finish() {
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_pending.empty(); });
}

std::vector<std::string> WriteQueue::takeFailures() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failures, {});
}

void WriteQueue::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_order.empty(); });
        if (m_order.empty()) {
            return; // stopping, and nothing is left to write
        }
        const std::filesystem::path path = std::move(m_order.front());
        m_order.pop_front();
        const Entry taken = m_pending.at(path);
        lock.unlock();
        std::string error;
        const bool written = writeFileAtomically(path, *taken.bytes, error);
        lock.lock();
        if (!written) {
            m_failures.push_back(path.string() + ": could not save: " + error);
        }
        // The entry goes only once the file on disk is at least as new; a newer write that came
        // meanwhile is already back in the order.
        if (m_pending.at(path).sequence == taken.sequence) {
            m_pending.erase(path);
        }
        if (m_pending.empty()) {
            m_settled.notify_all();
        }
    }
}

} // namespace toad
