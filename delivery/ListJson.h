#pragma once

#include "delivery/AnyList.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <variant>

namespace toad {

// A list as JSON, for tools and tests: {"type": "List<Item>" | "List<TaskData>", "items": [...]},
// each record an object with every field under its own name in declaration order, absent strings and lists
// (and null entries) as null, `status` and `type` as integers.
class ListJson {
  public:
    static nlohmann::ordered_json toJson(const AnyList& list);
    // Refuses a missing or unknown field and a value of the wrong type, naming the place.
    static std::variant<AnyList, std::string> fromJson(const nlohmann::ordered_json& json);
};

} // namespace toad
