#include "platform/log/LogFile.h"

#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"
#include "platform/log/ErrnoText.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace toad {

namespace {

std::string readWhole(const std::filesystem::path& file) {
    std::string unread; // no log yet, or not one to read: nothing of it is kept
    return readWholeFile(file, unread).value_or(std::string());
}

std::string startedAt() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
}

} // namespace

LogFile::~LogFile() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

std::string LogFile::lastSession(const std::string& log) {
    std::size_t start = log.rfind(kSessionStart);
    // Only a marker at the start of a line begins a session; a line quoting one does not.
    while (start != std::string::npos && start != 0 && log[start - 1] != '\n') {
        start = log.rfind(kSessionStart, start - 1);
    }
    std::string kept = start == std::string::npos ? std::string() : log.substr(start);
    if (!kept.empty() && kept.back() != '\n') {
        kept += '\n'; // a session cut short by a crash still ends its last line
    }
    return kept;
}

bool LogFile::open(const std::filesystem::path& file, std::string& error) {
    const std::string previous = lastSession(readWhole(file));
    // The folder's own regular file only: never through a link to a file elsewhere, nor a pipe.
    const int fd = DataFile::open(file, O_WRONLY | O_CREAT | O_TRUNC, error);
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (out == nullptr) {
        if (fd >= 0) {
            error = "cannot write the log file " + file.string() + ": " + errnoText(errno);
            ::close(fd);
        } else {
            error = "cannot write the log file: " + error;
        }
        return false;
    }
    // Line by line, so the lines before a crash are in the file.
    std::setvbuf(out, nullptr, _IOLBF, BUFSIZ);
    std::fputs(previous.c_str(), out);
    const std::lock_guard lock(m_mutex);
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
    m_file = out;
    m_written = 0;
    m_full = false;
    std::fprintf(m_file, "%.*s %s\n", static_cast<int>(kSessionStart.size()), kSessionStart.data(),
                 startedAt().c_str());
    return true;
}

void LogFile::write(std::string_view line) {
    const std::lock_guard lock(m_mutex);
    if (m_file == nullptr || m_full) {
        return;
    }
    if (m_written + line.size() + 1 > kSessionLimit) {
        std::fputs("(the log of this session is full: later lines are not kept)\n", m_file);
        m_full = true;
        return;
    }
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fputc('\n', m_file);
    m_written += line.size() + 1;
}

} // namespace toad
