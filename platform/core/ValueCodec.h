#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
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

    // A JSON integer from `least` to `most`, whatever its size in the file; nothing for another
    // JSON type or a number outside the range.
    static std::optional<int> integer(const nlohmann::json& json, int least, int most);
    // A JSON number a float holds; nothing for another JSON type or a number beyond a float's range
    // (which would become an infinity).
    static std::optional<float> number(const nlohmann::json& json);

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
