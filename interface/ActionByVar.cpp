/*
 * Turns stored settings into events and writes settings back, with m_tmpName as the state that
 * links the two halves. A test in Refresh puts its key there before firing, so an action on onTrue
 * or onFalse can call SetStr or SetBool and write the very setting just tested. Outside a test the
 * key is whatever SetName or the last test left.
 */
#include "interface/ActionByVar.h"

#include "platform/core/Math.h"
#include "platform/settings/Settings.h"

namespace toad {

TOAD_COMPONENT(ActionByVar) {
    t.field("doAwake", &ActionByVar::doAwake);
    t.field("doStart", &ActionByVar::doStart);
    t.field("doUpdate", &ActionByVar::doUpdate);
    t.field("do_by_str", &ActionByVar::do_by_str);
    t.field("str_name", &ActionByVar::str_name);
    t.field("str_cmp", &ActionByVar::str_cmp);
    t.field("doByBool", &ActionByVar::doByBool);
    t.field("boolName", &ActionByVar::boolName);
    t.field("onTrue", &ActionByVar::onTrue);
    t.field("onFalse", &ActionByVar::onFalse);
    t.field("onRefresh", &ActionByVar::onRefresh);
    t.field("evt", &ActionByVar::evt);
    t.op("Refresh", &ActionByVar::Refresh);
    t.op("SetName", &ActionByVar::SetName);
    t.op("SetStr", &ActionByVar::SetStr);
    // SetBool is overloaded, so each cast picks the member that this registration takes.
    t.op("SetBool", static_cast<void (ActionByVar::*)(int)>(&ActionByVar::SetBool));
    t.op("SetBool", static_cast<void (ActionByVar::*)(bool)>(&ActionByVar::SetBool));
    t.op("DoIfBool", &ActionByVar::DoIfBool);
    t.op("IncInt", &ActionByVar::IncInt);
}

void ActionByVar::onCreate() {
    if (doAwake) {
        Refresh();
    }
}

void ActionByVar::onStart() {
    if (doStart) {
        Refresh();
    }
}

void ActionByVar::onFrame() {
    if (doUpdate) {
        Refresh();
    }
}

void ActionByVar::Refresh() {
    if (doByBool) {
        m_tmpName = boolName;
        fireTest(settings().getInt(boolName) != 0);
    }
    // With both tests on, this one comes second and leaves str_name as the key for the actions of
    // onRefresh, unless an action has changed it.
    if (do_by_str) {
        m_tmpName = str_name;
        fireTest(settings().getString(str_name) == str_cmp);
    }
    onRefresh.fire();
}

void ActionByVar::fireTest(bool holds) const {
    (holds ? onTrue : onFalse).fire();
}

void ActionByVar::SetStr(std::string text) {
    settings().setString(m_tmpName, text);
}

void ActionByVar::SetBool(int value) {
    settings().setInt(m_tmpName, value);
}

void ActionByVar::SetBool(bool value) {
    SetBool(value ? 1 : 0);
}

// Tests the key passed in and leaves m_tmpName alone; a value of 0 fires nothing.
void ActionByVar::DoIfBool(std::string key) {
    if (settings().getInt(key) != 0) {
        evt.fire();
    }
}

void ActionByVar::IncInt(std::string key) {
    // A counter at the top of the int range stays there instead of wrapping to a negative one.
    settings().setInt(key, saturatedInt(std::int64_t{settings().getInt(key)} + 1));
}

} // namespace toad
