#include "platform/analytics/FileAnalyticsClient.h"

#include "platform/files/DataFile.h"
#include "platform/log/ErrnoText.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace toad {

namespace {

// One event as a JSON line. Parameters keep the order the game gave them; text that is not valid
// UTF-8 is written with replacement characters instead of failing the event.
std::string eventLine(const std::string& name, const std::vector<AnalyticsParam>& params) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const AnalyticsParam& param : params) {
        std::visit([&](const auto& value) { fields[param.name] = value; }, param.value);
    }
    const nlohmann::ordered_json event = {{"event", name}, {"params", std::move(fields)}};
    return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

// Only the folder's own regular file: never a pipe (an open that waits for a reader), a symbolic
// link or a second name of a file elsewhere (writes that leave the folder).
int openForAppend(const std::filesystem::path& file, std::string& error) {
    return DataFile::open(file, O_WRONLY | O_APPEND | O_CREAT, error);
}

// Appends the line with one write where the system allows it, so a line is never split by another
// writer. Nothing is buffered in the game: a line written survives a crash of the game. Returns
// empty on success, else why it failed.
std::string appendLine(const std::filesystem::path& file, std::string_view line) {
    std::string error;
    const int fd = openForAppend(file, error);
    if (fd < 0) {
        return error;
    }
    while (!line.empty() && error.empty()) {
        const ssize_t written = ::write(fd, line.data(), line.size());
        if (written >= 0) {
            line.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            error = errnoText(errno);
        }
    }
    if (::close(fd) != 0 && error.empty()) {
        error = errnoText(errno);
    }
    return error;
}

} // namespace

struct FileAnalyticsClient::Impl {
    Impl(std::filesystem::path path, const Log* givenLog)
        : file(std::move(path)), log(givenLog ? *givenLog : ownLog) {}

    // Called with `mutex` held, so lines reach the file in the order they were logged. It may run
    // on the dependency check's worker (its answer can switch collection on), which must not write
    // to the log: a failure is kept for the main thread to report.
    void write(const std::string& line) {
        if (const std::string error = appendLine(file, line); !error.empty()) {
            faults.push_back("Analytics: cannot append to " + file.string() + " (" + error +
                             "); event dropped");
        }
    }

    // On the main thread: the failures kept since the last report go to the log.
    void reportFaults() {
        std::vector<std::string> kept;
        {
            const std::lock_guard lock(mutex);
            kept.swap(faults);
        }
        for (const std::string& fault : kept) {
            log.error(fault);
        }
    }

    // The client needs nothing but a file it can append to in the data folder. Called with
    // `mutex` free; a refusal is kept for the main thread to report.
    bool canAppend() {
        std::string error;
        const int fd = openForAppend(file, error);
        if (fd < 0) {
            const std::lock_guard lock(mutex);
            faults.push_back("Analytics: " + error + "; no events are kept");
            return false;
        }
        return ::close(fd) == 0;
    }

    const std::filesystem::path file;
    Log ownLog;
    const Log& log;
    std::mutex mutex;
    bool collecting = false;          // guarded by mutex
    std::vector<std::string> pending; // guarded by mutex: lines logged while collection is off
    std::vector<std::string> faults;  // guarded by mutex: failed writes not yet reported
    std::thread worker;               // started and joined on the main thread only
};

FileAnalyticsClient::FileAnalyticsClient(std::filesystem::path file)
    : m_impl(std::make_unique<Impl>(std::move(file), nullptr)) {}

FileAnalyticsClient::FileAnalyticsClient(std::filesystem::path file, const Log& log)
    : m_impl(std::make_unique<Impl>(std::move(file), &log)) {}

FileAnalyticsClient::~FileAnalyticsClient() {
    waitIdle();
}

void FileAnalyticsClient::checkDependencies(std::function<void(bool ok)> done) {
    waitIdle();
#ifdef __EMSCRIPTEN__
    // The browser build runs on one thread; the check is an open and a close in memory.
    if (done) {
        done(m_impl->canAppend());
    }
    return;
#endif
    m_impl->worker = std::thread([impl = m_impl.get(), done = std::move(done)] {
        const bool ok = impl->canAppend();
        if (done) {
            done(ok);
        }
    });
}

void FileAnalyticsClient::setCollectionEnabled(bool enabled) {
    const std::lock_guard lock(m_impl->mutex);
    m_impl->collecting = enabled;
    if (!enabled) {
        return;
    }
    for (const std::string& line : m_impl->pending) {
        m_impl->write(line);
    }
    m_impl->pending.clear();
}

void FileAnalyticsClient::logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    std::string line = eventLine(name, params);
    {
        const std::lock_guard lock(m_impl->mutex);
        if (m_impl->collecting) {
            m_impl->write(line);
        } else {
            m_impl->pending.push_back(std::move(line));
        }
    }
    m_impl->reportFaults();
}

void FileAnalyticsClient::waitIdle() {
    if (m_impl->worker.joinable()) {
        m_impl->worker.join();
    }
    m_impl->reportFaults();
}

} // namespace toad
