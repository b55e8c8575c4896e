#pragma once

#include "platform/analytics/AnalyticsClient.h"

#include <filesystem>
#include <memory>

namespace toad {

class Log;

// The built-in client: appends one JSON line per event, {"event": NAME, "params": {...}},
// to a file in the data folder (analytics.jsonl).
//
// The dependency check runs on a worker, and its answer may switch collection on there. The
// worker touches the file and the client's guarded state only: lines it could not write are
// reported to the log by the main thread, at its next logEvent() or waitIdle().
class FileAnalyticsClient : public AnalyticsClient {
  public:
    // Lines that cannot be written are reported to `log`; without one, to the platform's debug log.
    explicit FileAnalyticsClient(std::filesystem::path file);
    FileAnalyticsClient(std::filesystem::path file, const Log& log);
    ~FileAnalyticsClient() override;

    void checkDependencies(std::function<void(bool ok)> done) override;
    void setCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void waitIdle() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace toad
