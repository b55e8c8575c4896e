#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace toad {

class Object;
struct ValueDesc;

// Reads and writes field values as scene-data JSON.
class ValueCodec {
  public:
    // Finds the object named by "@id" in the scene being loaded.
    using Resolver = std::function<Object*(const std::string& id)>;

    ValueCodec(Resolver resolver, std::function<void(const std::string&)> reportError)
        : m_resolve(std::move(resolver)), m_error(std::move(reportError)) {}

    // Reads `json` into `value`; faults go to the error report with `where` in front.
    void read(const ValueDesc& desc, void* value, const nlohmann::json& json, const std::string& where) const;
    // The live value as dump JSON: references as paths of names, events as lists of actions.
    static nlohmann::json write(const ValueDesc& desc, const void* value);

  private:
    void readReference(const ValueDesc& desc, void* value, const nlohmann::json& json,
                       const std::string& where) const;
    void readEvent(void* value, const nlohmann::json& json, const std::string& where) const;
    void readRecord(const ValueDesc& desc, void* value, const nlohmann::json& json,
                    const std::string& where) const;

    Resolver m_resolve;
    std::function<void(const std::string&)> m_error;
};

} // namespace toad
