#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace toad {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

// The analytics service as the game uses it. Nothing goes to the network.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    // Checks the services the client depends on; `done(ok)` is called on a worker thread.
    virtual void checkDependencies(std::function<void(bool ok)> done) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    // Events logged before collection is on are kept and written once it is switched on.
    virtual void logEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    // Blocks until pending work (the dependency check) is finished; for exit and tests.
    virtual void waitIdle() = 0;
};

} // namespace toad
