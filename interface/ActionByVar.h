#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// Fires scene-bound events by the value of a stored setting, and writes and counts stored
// settings for the scene data: story flags, counters, the display language.
//
// Refresh runs the flag test (the int under boolName is not 0) and then the string test (the
// string under str_name equals str_cmp), each enabled on its own and each firing onTrue or
// onFalse, and ends with onRefresh. It runs at creation, at start or every frame as asked.
class ActionByVar : public Component {
  public:
    bool doAwake = false;
    bool doStart = false;
    bool doUpdate = false;
    bool do_by_str = false;
    std::string str_name;
    std::string str_cmp;
    bool doByBool = false;
    std::string boolName;
    Event onTrue;
    Event onFalse;
    Event onRefresh;
    // Fired by DoIfBool; only the scene data gives it actions.
    Event evt;

    void Refresh();
    // The key that SetStr and SetBool write; a test of Refresh also sets it to its own key.
    void SetName(std::string key) { m_tmpName = std::move(key); }
    void SetStr(std::string text);
    void SetBool(int value);
    void SetBool(bool value);
    void DoIfBool(std::string key);
    void IncInt(std::string key);

    const std::string& tmpName() const { return m_tmpName; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    void fireTest(bool holds) const;

    std::string m_tmpName;
};

} // namespace toad
