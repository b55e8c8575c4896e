#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad::testing {

// A component for test scenes: counts calls bound to it and keeps the arguments it got.
class Counter : public Component {
  public:
    int count = 0;
    std::vector<std::string> received; // arguments in the order they came, as text

    void Count() { ++count; }
    void TakeBool(bool b) { received.push_back(b ? "true" : "false"); }
    void TakeInt(int i) { received.push_back(std::to_string(i)); }
    void TakeFloat(float f) { received.push_back(std::to_string(f)); }
    void TakeString(const std::string& s) { received.push_back(s); }
};

} // namespace toad::testing
