// Scene data that binds the wiring helpers: an operation they do not have, or an argument of the
// wrong kind, is refused at load with the file, the object and the operation named.

#include "platform/core/Engine.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// A control on an object that carries `component`, binding `op` of it with `arg` (JSON, or empty).
std::string bindingScene(const std::string& component, const std::string& op, const std::string& arg) {
    // An empty `arg` leaves the "arg" key out instead of binding an empty string, which lets a
    // case bind an operation with no argument. With `3` the action ends in `"op": "IncInt", "arg":
    // 3`.
    const std::string argument = arg.empty() ? "" : R"(, "arg": )" + arg;
    return R"({"objects": [{"id": "helper", "components": [{"type": "Label"}, {"type": ")" + component +
           R"("}]}, {"id": "control", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "@helper", "component": ")" +
           component + R"(", "op": ")" + op + "\"" + argument + "}]}}]}]}";
}

TEST(WiringSceneData, UnknownOperationsAndWrongArgumentsAreNamedFaults) {
    struct Case {
        const char* component;
        const char* op;
        const char* arg;
        const char* fault;
    };
    // `arg` is pasted into the scene as raw JSON, so a string must bring its own quotes: "\"yes\""
    // is a JSON string, while "true" is a boolean. The faults repeat the value in its JSON form,
    // hence `got "yes"` with quotes but `got 3` without.
    const Case cases[] = {
        {"TextLocalization", "Translate", "", "TextLocalization has no operation 'Translate'"},
        {"TextLocalization", "SetText", "", "SetText needs a string"},
        {"ActionByVar", "SetFlag", "true", "ActionByVar has no operation 'SetFlag'"},
        {"ActionByVar", "SetBool", "\"yes\"", "SetBool takes an int, got \"yes\""},
        {"ActionByVar", "IncInt", "3", "IncInt takes a string, got 3"},
        {"RandomTextSelector", "Shuffle", "", "RandomTextSelector has no operation 'Shuffle'"},
        {"RandomTextSelector", "SetToConst", "true", "SetToConst takes a string, got true"},
        {"Url", "open", "\"https://toad-dunes.example\"", "Url has no operation 'open'"},
        {"Url", "openUrl", "", "openUrl needs a string"},
        {"ProButton", "Press", "", "ProButton has no operation 'Press'"},
        {"EventsDude", "Fire", "", "EventsDude has no operation 'Fire'"},
        {"CopyText", "Copy", "", "CopyText has no operation 'Copy'"},
        {"EndUi", "Show", "", "EndUi has no operation 'Show'"},
        {"ImgSaver", "Save", "", "ImgSaver has no operation 'Save'"},
        {"LoadLvl", "LoadByName", "\"Map\"", "LoadLvl has no operation 'LoadByName'"},
    };
    // A fresh engine for each case keeps a refused load from having any effect on the next one.
    for (const Case& c : cases) {
        TestEngine t;
        std::string error;
        EXPECT_FALSE(t.engine().loadSceneFromText("Wired", bindingScene(c.component, c.op, c.arg), &error))
            << c.component << "." << c.op;
        // The scene's name "Wired" turns into the file name in the fault. The object named is the
        // control, which holds the action, and not the helper that the action targets.
        EXPECT_NE(error.find("Wired.json"), std::string::npos) << error;
        EXPECT_NE(error.find("'control'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(WiringSceneData, EveryBindableOperationLoads) {
    struct Case {
        const char* component;
        const char* op;
        const char* arg;
    };
    // Some operations are listed twice because they load with more than one form of argument:
    // SetBool, whose refusal speaks of an int, also takes a JSON boolean, and ChangeText loads
    // with a string or with nothing.
    const Case cases[] = {
        {"TextLocalization", "Refresh", ""},
        {"TextLocalization", "RefreshAll", ""},
        {"TextLocalization", "SetText", "\"Play\""},
        {"ActionByVar", "Refresh", ""},
        {"ActionByVar", "SetName", "\"Language\""},
        {"ActionByVar", "SetStr", "\"Lork\""},
        {"ActionByVar", "SetBool", "1"},
        {"ActionByVar", "SetBool", "false"},
        {"ActionByVar", "DoIfBool", "\"Met\""},
        {"ActionByVar", "IncInt", "\"Visits\""},
        {"RandomTextSelector", "ChangeText", ""},
        {"RandomTextSelector", "ChangeText", "\"Nick\""},
        {"RandomTextSelector", "SetToConst", "\"Hi\""},
        {"RandomTextSelector", "SetStr", "\"Hi\""},
        {"Url", "openUrl", "\"https://toad-dunes.example\""},
        {"ProButton", "ResetTimers", ""},
    };
    for (const Case& c : cases) {
        TestEngine t;
        std::string error;
        // Success here means that the binding was accepted. Nothing presses the control, so the
        // operations themselves do not run in this test.
        EXPECT_TRUE(t.engine().loadSceneFromText("Wired", bindingScene(c.component, c.op, c.arg), &error))
            << error;
    }
}

} // namespace
} // namespace toad
