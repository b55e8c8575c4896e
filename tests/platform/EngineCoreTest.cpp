// Index: the steps' order and finding components; time, removal and copies; delayed calls and
// routines; scene-bound events; broken scene data refused by name; transforms and scene loads;
// the scene dump and the seeded generator; part files; finding objects by name.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneDump.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace toad {

namespace {
// One trace for all recorders, in the order their steps ran. The tests compare positions in it, so
// the fixture clears it before each test.
std::vector<std::string> g_trace;
}

// Writes every step it runs into the trace, and takes one argument of each kind.
class StepRecorder : public Component {
  public:
    std::string label;
    // Both kinds of reference read empty once their target has been removed, which the removal
    // test relies on.
    ObjectRef other;
    Ref<StepRecorder> peer;
    Event onPoke;
    bool lastBool = false;
    int lastInt = 0;
    float lastFloat = 0;
    std::string lastString;
    ObjectRef lastObject;
    int pokes = 0;
    bool throwInFrame = false;

    void onCreate() override { g_trace.push_back("create " + label); }
    void onStart() override { g_trace.push_back("start " + label); }
    void onFrame() override {
        // Traced before the throw, so a failing frame step still leaves its entry.
        g_trace.push_back("frame " + label);
        if (throwInFrame) {
            throw std::runtime_error("broken on purpose");
        }
    }
    void onLateFrame() override { g_trace.push_back("late " + label); }
    void onPhysicsStep() override { g_trace.push_back("physics " + label); }
    void onRemove() override { g_trace.push_back("remove " + label); }

    void Poke() { ++pokes; }
    void TakeBool(bool b) { lastBool = b; }
    void TakeInt(int i) { lastInt = i; }
    void TakeFloat(float f) { lastFloat = f; }
    void TakeString(const std::string& s) { lastString = s; }
    void TakeObject(Object* o) { lastObject = o; }
    // Lets a test fire the event straight from C++, without a control to press.
    void FirePoke() { onPoke.fire(); }
};

// The names scene data may use for this type. A misspelt field or operation is refused at load,
// and the last... values are not declared, so the tests read them from the component itself.
TOAD_COMPONENT(StepRecorder) {
    t.field("label", &StepRecorder::label);
    t.field("other", &StepRecorder::other);
    t.field("peer", &StepRecorder::peer);
    t.field("onPoke", &StepRecorder::onPoke);
    t.field("throwInFrame", &StepRecorder::throwInFrame);
    t.op("Poke", &StepRecorder::Poke);
    t.op("TakeBool", &StepRecorder::TakeBool);
    t.op("TakeInt", &StepRecorder::TakeInt);
    t.op("TakeFloat", &StepRecorder::TakeFloat);
    t.op("TakeString", &StepRecorder::TakeString);
    t.op("TakeObject", &StepRecorder::TakeObject);
    t.op("FirePoke", &StepRecorder::FirePoke);
}

namespace {

using testing::TestEngine;

// Matches whole entries: "frame A" does not count "frame AB".
std::size_t countOf(const std::string& entry) {
    return std::count(g_trace.begin(), g_trace.end(), entry);
}

// An entry that is not in the trace yields the trace's size, so it compares as later than
// everything recorded. A check that an entry comes before another therefore fails if the first one
// is missing.
std::ptrdiff_t indexOf(const std::string& entry) {
    return std::find(g_trace.begin(), g_trace.end(), entry) - g_trace.begin();
}

// A kind of thing a component can also be, beside being a component: reached through a cast
// that moves the address.
class Greeter {
  public:
    virtual ~Greeter() = default;
    virtual std::string greeting() const = 0;
    int greetings = 0;
};

// It is a StepRecorder through its first base and a Greeter through its second, so lookups by its
// own type, by a base and by an unrelated kind can be tried on one component.
class GreetingRecorder : public StepRecorder, public Greeter {
  public:
    std::string greeting() const override { return "hello from " + label; }
};
TOAD_COMPONENT(GreetingRecorder) {
    // The label belongs to the base class and is declared here so that scene data can set it on
    // this type too.
    t.field("label", &StepRecorder::label);
}

class EngineCore : public ::testing::Test {
  protected:
    // The trace is global and outlives the fixture; without this, the counts would include the
    // steps of earlier tests.
    void SetUp() override { g_trace.clear(); }
    TestEngine t;
};

// The two objects refer to each other. "@b" is used before b appears in the text, so references
// can be resolved only after both objects have been made.
const char* kTwoObjects = R"({
  "objects": [
    {"id": "a", "components": [{"type": "StepRecorder", "fields": {"label": "A", "peer": "@b"}}]},
    {"id": "b", "components": [{"type": "StepRecorder", "fields": {"label": "B", "other": "@a"}}]}
  ]})";

TEST_F(EngineCore, LoadRunsEveryCreationBeforeAnyStartAndStartBeforeTheFirstFrame) {
    t.load(kTwoObjects);
    // The last object's creation is compared with the first object's start: if this holds, the two
    // stages do not overlap. The checks below use the same pattern for the following stages.
    EXPECT_LT(indexOf("create B"), indexOf("start A"));
    // A missing entry would give exactly the trace's size, so this says that B was started by the
    // load itself, before any frame.
    EXPECT_LT(indexOf("start B"), static_cast<std::ptrdiff_t>(g_trace.size()));
    t.step();
    EXPECT_LT(indexOf("start B"), indexOf("frame A"));
    EXPECT_LT(indexOf("frame B"), indexOf("late A"));
    EXPECT_EQ(t.component<StepRecorder>("a").peer.get(), &t.component<StepRecorder>("b"));
}

// An object's component of a kind is the first that is one, a base class or another kind it also
// is included, on every object whatever the order of its components.
TEST_F(EngineCore, AComponentIsFoundByItsOwnTypeABaseOrAnotherKindItIs) {
    t.load(R"({"objects": [
      {"id": "plainFirst", "components": [{"type": "StepRecorder", "fields": {"label": "plain"}},
          {"type": "GreetingRecorder", "fields": {"label": "greeter"}}]},
      {"id": "greeterFirst", "components": [{"type": "GreetingRecorder", "fields": {"label": "greeter"}},
          {"type": "StepRecorder", "fields": {"label": "plain"}}]},
      {"id": "none", "components": [{"type": "Waiter"}]}]})");
    for (int pass = 0; pass < 2; ++pass) { // the second time from what the first worked out
        const Object& plainFirst = t.object("plainFirst");
        const Object& greeterFirst = t.object("greeterFirst");
        // A GreetingRecorder is also a StepRecorder, so the order of the components decides which
        // one is found: the plain one here, the greeter on the other object.
        EXPECT_EQ(plainFirst.getComponent<StepRecorder>()->label, "plain");
        EXPECT_EQ(greeterFirst.getComponent<StepRecorder>()->label, "greeter");
        EXPECT_EQ(plainFirst.getComponent<GreetingRecorder>()->label, "greeter");
        ASSERT_NE(plainFirst.getComponent<Greeter>(), nullptr);
        EXPECT_EQ(plainFirst.getComponent<Greeter>()->greeting(), "hello from greeter");
        EXPECT_EQ(greeterFirst.getComponents<StepRecorder>().size(), 2u);
        // An object without such a component gives null, on the second pass as well, when the
        // answer may come from what the first pass kept.
        EXPECT_EQ(t.object("none").getComponent<Greeter>(), nullptr);
        EXPECT_EQ(t.object("none").getComponent<StepRecorder>(), nullptr);
        // One greeter on each of the two objects; the plain recorders are not counted.
        EXPECT_EQ(t.scene().componentsOf<Greeter>().size(), 2u);
    }
}

TEST_F(EngineCore, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    t.load(kTwoObjects);
    // 60 frames make one second of game time, and 1 / 0.02 = 50 physics steps.
    t.step(60);
    EXPECT_EQ(countOf("physics A"), 50u); // one second in steps of 0.02 s
    t.engine().setTimeScale(0);
    t.step(30);
    EXPECT_EQ(countOf("physics A"), 50u);
    // 60 frames before and 30 during the stop: time scale zero holds physics back but not frames.
    EXPECT_EQ(countOf("frame A"), 90u); // frame steps still run
    t.engine().setTimeScale(2);
    // 30 frames are 0.5 s, doubled by the time scale to 1 s, which adds another 50 physics steps.
    t.step(30); // half a second of real time is one second of game time
    EXPECT_EQ(countOf("physics A"), 100u);
}

TEST_F(EngineCore, InactiveObjectIsCreatedOnItsFirstActivation) {
    t.load(R"({"objects": [{"id": "sleeper", "active": false,
        "components": [{"type": "StepRecorder", "fields": {"label": "S"}}]}]})");
    t.step(3);
    EXPECT_EQ(countOf("create S"), 0u);
    t.object("sleeper").setActive(true);
    // Creation happens inside setActive, before any further step; the start waits for the next
    // frame.
    EXPECT_EQ(countOf("create S"), 1u);
    t.step();
    EXPECT_EQ(countOf("start S"), 1u);
    EXPECT_EQ(countOf("frame S"), 1u);
    // Going inactive and active again must repeat neither the creation nor the start.
    t.object("sleeper").setActive(false);
    t.object("sleeper").setActive(true);
    t.step();
    EXPECT_EQ(countOf("create S"), 1u);
    EXPECT_EQ(countOf("start S"), 1u);
}

TEST_F(EngineCore, RemovalWaitsForTheEndOfTheFrameThenReferencesReadEmpty) {
    t.load(kTwoObjects);
    auto& b = t.component<StepRecorder>("b");
    ObjectRef held(&t.object("a"));
    // A copy of the reference taken before the removal must read empty afterwards as well, not
    // just the one held in the component.
    Ref<StepRecorder> peer = b.peer;
    t.object("a").remove();
    EXPECT_TRUE(held); // still there within the frame
    // The end of this frame is where the object really goes; its onRemove runs once and its id can
    // no longer be found.
    t.step();
    EXPECT_FALSE(held);
    EXPECT_FALSE(peer);
    EXPECT_FALSE(b.other);
    EXPECT_EQ(countOf("remove A"), 1u);
    EXPECT_EQ(t.scene().findById("a"), nullptr);
}

TEST_F(EngineCore, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    t.load(R"({
      "templates": [{"id": "tpl", "active": true, "components": [
          {"type": "StepRecorder", "fields": {"label": "T", "other": "@tplChild", "peer": "@outside",
           "onPoke": [{"target": "@tplChild", "component": "StepRecorder", "op": "Poke"}]}}],
        "children": [{"id": "tplChild", "components": [{"type": "StepRecorder", "fields": {"label": "C"}}]}]}],
      "objects": [{"id": "outside", "components": [{"type": "StepRecorder", "fields": {"label": "O"}}]}]})");
    EXPECT_EQ(countOf("create T"), 0u); // templates never run
    // "@tplChild" points inside the copied tree and must become the copy's own child, while
    // "@outside" points out of it and must stay as it is.
    Object& copy = t.scene().instantiate(*t.scene().findTemplate("tpl"));
    EXPECT_EQ(countOf("create T"), 1u); // at once, since the copy is active
    auto& recorder = *copy.getComponent<StepRecorder>();
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(recorder.other.get(), copy.children()[0]);
    EXPECT_EQ(recorder.peer.get(), &t.component<StepRecorder>("outside"));
    // The event's target has to be remapped too. Had it kept the template's child, that child
    // would be poked and the copy's would not.
    recorder.FirePoke();
    EXPECT_EQ(copy.children()[0]->getComponent<StepRecorder>()->pokes, 1);
    EXPECT_EQ(t.scene().findTemplate("tplChild")->getComponent<StepRecorder>()->pokes, 0);
}

// Measures waiting in both forms: one delayed call after 1 s, and a routine that counts a step at
// once and then another after each 0.5 s of game time.
class Waiter : public Component {
  public:
    int calls = 0;
    int routineSteps = 0;
    void onStart() override {
        invoke([this] { ++calls; }, 1.0f);
        // The routine runs up to its first wait straight away, so `routineSteps` is already 1 when
        // the load returns.
        startRoutine(tick());
    }
    Routine tick() {
        // The loop has no end of its own; the routine stops when its component goes.
        for (;;) {
            ++routineSteps;
            co_await WaitSeconds{0.5f};
        }
    }
};
TOAD_COMPONENT(Waiter) {}

TEST_F(EngineCore, DelayedCallsAndRoutinesStandStillAtTimeScaleZero) {
    t.load(R"({"objects": [{"id": "w", "components": [{"type": "Waiter"}]}]})");
    auto& w = t.component<Waiter>("w");
    EXPECT_EQ(w.routineSteps, 1);
    t.engine().setTimeScale(0);
    // Five seconds of frames at time scale zero: enough for the call and ten routine steps, had
    // real time counted.
    t.stepSeconds(5);
    EXPECT_EQ(w.calls, 0);
    EXPECT_EQ(w.routineSteps, 1);
    t.engine().setTimeScale(1);
    // A little more than 1 s, to be past the mark whatever the rounding of the frames. The routine
    // has then stepped at 0, 0.5 and 1.0 s, which makes 3.
    t.stepSeconds(1.05f);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.routineSteps, 3);
    // Held here so that the count can still be read once the scene has let the component go.
    const std::shared_ptr<Component> kept = w.weakSelf().lock();
    t.object("w").remove();
    // Two more seconds would have brought about four further steps.
    t.stepSeconds(2);
    EXPECT_EQ(w.routineSteps, 3) << "a routine ends with its component";
}

TEST_F(EngineCore, KeptObjectsTakeTheirWaitingCallsRoutinesAndStartIntoTheNextScene) {
    t.load(R"({"objects": [{"id": "w", "components": [{"type": "Waiter"}]}]})");
    auto& w = t.component<Waiter>("w");
    t.object("w").keepAcrossLoads();
    // Both waits are now under way, and the next scene has to carry on from here and not start
    // them again.
    t.stepSeconds(0.3f);
    // Made and created in the last frame of the scene: its start is still to come.
    Object& late = t.scene().createObject("Late");
    late.addComponent<StepRecorder>().label = "L";
    late.keepAcrossLoads();
    t.load(R"({"objects": [{"id": "fresh"}]})", "Next");
    // The start that was still due is made once, while the next scene loads.
    EXPECT_EQ(countOf("start L"), 1u);
    EXPECT_EQ(w.routineSteps, 1);
    t.stepSeconds(0.25f); // the routine had 0.2 s left of its wait
    EXPECT_EQ(w.routineSteps, 2);
    EXPECT_EQ(w.calls, 0);
    t.stepSeconds(0.5f); // the delayed call had 0.7 s left
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.routineSteps, 3);
    // 0.25 s and 0.5 s are 15 and 30 frames, so the kept recorder had a frame step in each of the
    // 45 since the load.
    EXPECT_EQ(countOf("frame L"), static_cast<std::size_t>(45));
}

TEST_F(EngineCore, SceneBoundEventsCarryEachArgumentKind) {
    t.load(R"({"objects": [
      {"id": "target", "components": [{"type": "StepRecorder"}]},
      {"id": "hidden", "active": true},
      {"id": "source", "components": [{"type": "StepRecorder", "fields": {"onPoke": [
        {"target": "@target", "component": "StepRecorder", "op": "Poke"},
        {"target": "@target", "component": "StepRecorder", "op": "TakeBool", "arg": true},
        {"target": "@target", "component": "StepRecorder", "op": "TakeInt", "arg": 7},
        {"target": "@target", "component": "StepRecorder", "op": "TakeFloat", "arg": 2.5},
        {"target": "@target", "component": "StepRecorder", "op": "TakeString", "arg": "hello"},
        {"target": "@target", "component": "StepRecorder", "op": "TakeObject", "arg": "@hidden"},
        {"target": "@hidden", "op": "SetActive", "arg": false}]}}]}]})");
    // The actions run within fire(), so the results are read without a step in between.
    t.component<StepRecorder>("source").FirePoke();
    const auto& target = t.component<StepRecorder>("target");
    EXPECT_EQ(target.pokes, 1);
    EXPECT_TRUE(target.lastBool);
    EXPECT_EQ(target.lastInt, 7);
    EXPECT_FLOAT_EQ(target.lastFloat, 2.5f);
    EXPECT_EQ(target.lastString, "hello");
    EXPECT_EQ(target.lastObject.get(), &t.object("hidden"));
    // This action names no component, so its operation is one of the object itself.
    EXPECT_FALSE(t.object("hidden").activeSelf());
}

TEST_F(EngineCore, BrokenSceneDataIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each fragment is the part of the message that points to the fault; the file's name is
    // checked apart from it below.
    const Case cases[] = {
        {R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"labl": "A"}}]}]})",
         "object 'x' field 'StepRecorder.labl'"},
        {R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"label": 3}}]}]})",
         "object 'x' field 'StepRecorder.label': expected a string"},
        {R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"other": "@nobody"}}]}]})",
         "no object with id 'nobody'"},
        {R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"onPoke":
            [{"target": "@x", "component": "StepRecorder", "op": "Fly"}]}}]}]})",
         "has no operation 'Fly'"},
        {R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"onPoke":
            [{"target": "@x", "component": "StepRecorder", "op": "TakeInt", "arg": "seven"}]}}]}]})",
         "TakeInt takes an int"},
        {R"({"objects": [{"id": "x", "components": [{"type": "NoSuchThing"}]}]})",
         "unknown component type 'NoSuchThing'"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "the id 'x' is used twice"},
        {R"({"objects": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The same engine takes one broken text after another, so a refused load must leave it
        // able to judge the next.
        EXPECT_FALSE(t.engine().loadSceneFromText("Broken", c.json, &error)) << c.json;
        EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// An action on the recorder of object "x" with `rest` after its target.
std::string pokeAction(const std::string& rest) {
    // `rest` is pasted in as it stands, so it can hold values of the wrong type or leave keys out.
    // `"op": "Poke", "component": 7` yields one action on "@x" with a number where the type name
    // belongs.
    return R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"onPoke":
        [{"target": "@x", )" +
           rest + "}]}}]}]}";
}

TEST_F(EngineCore, AValueOfTheWrongJsonTypeOrBeyondItsRangeIsANamedFaultOfTheFile) {
    struct Case {
        std::string json;
        const char* fragment;
    };
    // The large numbers are valid JSON but do not fit their target. 4294967296 is 2^32 and would
    // turn into 0 if cut to 32 bits, a valid layer and a valid argument. 18446744073709551615 is
    // the largest unsigned 64-bit value. 1e300 and 1e39 are ordinary doubles above a float's
    // largest value, about 3.4e38.
    const Case cases[] = {
        {pokeAction(R"("op": "Poke", "component": {})"),
         "onPoke'[0].component: expected a component type name, got {}"},
        {pokeAction(R"("op": "Poke", "component": 7)"),
         "onPoke'[0].component: expected a component type name, got 7"},
        {pokeAction(R"("op": "Poke", "component": null)"),
         "onPoke'[0].component: expected a component type name, got null"},
        {pokeAction(R"("op": "Poke", "component": ["StepRecorder"])"),
         "[0].component: expected a component type name"},
        {pokeAction(R"("op": 5, "component": "StepRecorder")"),
         "onPoke'[0]: an action needs \"target\" and \"op\""},
        {pokeAction(R"("op": "TakeInt", "component": "StepRecorder", "arg": 4294967296)"),
         "TakeInt takes an int, got 4294967296"},
        {pokeAction(R"("op": "TakeInt", "component": "StepRecorder", "arg": 18446744073709551615)"),
         "TakeInt takes an int"},
        {pokeAction(R"("op": "TakeFloat", "component": "StepRecorder", "arg": 1e300)"),
         "TakeFloat takes a float"},
        {R"({"objects": [{"id": "x", "components": [{"type": "CoinCollector", "fields": {"id": 18446744073709551615}}]}]})",
         "object 'x' field 'CoinCollector.id': expected a 32-bit integer, got 18446744073709551615"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Camera", "fields": {"size": 1e300}}]}]})",
         "object 'x' field 'Camera.size': expected a number within a float's range"},
        {R"({"objects": [{"id": "x", "layer": 4294967296}]})",
         "object 'x'.layer: expected a layer from 0 to 31"},
        {R"({"objects": [{"id": "x", "rotation": 1e300}]})", "object 'x'.rotation: expected degrees"},
        {R"({"objects": [{"id": "x", "scale": -1e300}]})",
         "object 'x'.scale: expected a number within a float's range"},
        {R"({"objects": [{"id": "x", "position": [1e39, 0]}]})", "object 'x'.position: expected [x, y]"},
        {R"({"physics": {"ignore": [[0, 4294967296]]}})", "physics.ignore: expected a list of layer pairs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(t.engine().loadSceneFromText("Typed", c.json, &error)) << c.json;
        EXPECT_NE(error.find("Typed.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// Scene data that would make the loader copy or descend for ever.
std::string nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    // Repeats `open` and `close` equally often round `inner`: nested(2, "[", "", "]") gives
    // "[[]]".
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

TEST_F(EngineCore, SceneDataThatNeverEndsIsRefusedByName) {
    struct Case {
        std::string json;
        const char* fragment;
    };
    // The first three cases are copies that lead back to themselves, told as the chain of ids. In
    // the second the chain is 'a' -> 'b' -> 'a', without the plain child c that holds the last
    // copy. The others pass the depth limit, once with nested children and once inside a field's
    // value, so the limit applies to the whole text and not just to hierarchies.
    const Case cases[] = {
        {R"({"objects": [{"id": "a", "children": [{"copy": "@a"}]}]})",
         "children[0].copy: a copy that contains itself ('a' -> 'a')"},
        {R"({"templates": [{"id": "a", "children": [{"copy": "@b"}]},
                           {"id": "b", "children": [{"id": "c", "children": [{"copy": "@a"}]}]}],
             "objects": [{"copy": "@a"}]})",
         "a copy that contains itself ('a' -> 'b' -> 'a')"},
        {R"({"objects": [{"id": "a", "children": [{"id": "b", "copy": "@b"}]}]})",
         "a copy that contains itself ('b' -> 'b')"},
        {R"({"objects": [)" + nested(300, R"({"children": [)", "{}", "]}") + "]}",
         "lists and objects nested deeper than 256 levels"},
        {R"({"objects": [{"id": "x", "components": [{"type": "StepRecorder", "fields": {"label": )" +
             nested(300, "[", "", "]") + "}}]}]}",
         "lists and objects nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The nested texts are long, so a failure prints just the first 200 characters.
        EXPECT_FALSE(t.engine().loadSceneFromText("Endless", c.json, &error)) << c.json.substr(0, 200);
        EXPECT_NE(error.find("Endless.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST_F(EngineCore, DeepButBoundedHierarchiesLoadAndCopyIntoThemselvesOnce) {
    // Each of the 100 levels adds an object and a list, 200 levels of JSON. With the four round
    // them and the leaf's own object that is 205, inside the limit of 256.
    t.load(R"({"objects": [{"id": "top", "children": [)" +
           nested(100, R"({"children": [)", R"({"id": "leaf"})", "]}") + "]}]}");
    Object& top = t.object("top");
    const std::size_t before = t.scene().objectCount();
    // The copy is hung below the leaf, which is part of the tree being copied. Copying must take
    // the tree as it was before, or the copy would run into itself without end.
    Object& copy = t.scene().instantiate(top, &t.object("leaf"));
    // The tree has 102 objects: top, 100 between and the leaf. With the hidden root `before` is
    // 103, and the copy adds 102: 205 = 2 * 103 - 1.
    EXPECT_EQ(t.scene().objectCount(), 2 * before - 1) << "the hidden template root is not copied";
    EXPECT_TRUE(copy.isDescendantOf(top));
}

TEST_F(EngineCore, AllFaultsOfOneFileAreReportedTogether) {
    std::string error;
    // Three faults of different kinds in one object: a layer out of range, a field of the wrong
    // type and a reference to an id that does not exist. Loading must not stop at the first.
    EXPECT_FALSE(t.engine().loadSceneFromText("Broken", R"({"objects": [
        {"id": "x", "layer": 40, "components": [{"type": "StepRecorder", "fields": {"label": 1, "peer": "@y"}}]}]})",
                                              &error));
    EXPECT_NE(error.find("layer"), std::string::npos);
    EXPECT_NE(error.find("StepRecorder.label"), std::string::npos);
    EXPECT_NE(error.find("no object with id 'y'"), std::string::npos);
}

TEST_F(EngineCore, AnExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    t.load(R"({"objects": [
      {"id": "bad", "name": "Bad", "components": [{"type": "StepRecorder", "fields": {"label": "X", "throwInFrame": true}}]},
      {"id": "good", "components": [{"type": "StepRecorder", "fields": {"label": "G"}}]}]})");
    t.step();
    // The good object comes after the failing one, so its frame step shows that the exception did
    // not end the round.
    EXPECT_EQ(countOf("frame G"), 1u);
    // The failing component is not switched off either: it still gets its late step in the same
    // frame.
    EXPECT_EQ(countOf("late X"), 1u);
    // The message uses the object's name 'Bad', not its id.
    EXPECT_TRUE(t.logged("frame step of StepRecorder on 'Bad' failed: broken on purpose"));
}

TEST_F(EngineCore, TransformsComposeAndUnparentingKeepsTheWorldPlace) {
    t.load(R"({"objects": [{"id": "p", "position": [10, 0], "rotation": 90, "scale": 2,
                "children": [{"id": "c", "position": [1, 0]}]}]})");
    Object& child = t.object("c");
    // The child's place is worked out from its parent: [1, 0] scaled by 2 is [2, 0], turned by 90
    // degrees is [0, 2], and moved by [10, 0] is [10, 2].
    EXPECT_NEAR(child.position().x, 10, 1e-4);
    EXPECT_NEAR(child.position().y, 2, 1e-4);
    EXPECT_NEAR(child.rotation().angle(), 90, 1e-3);
    child.setParent(nullptr);
    // Without a parent the local values are the world's, so the place, with y = 2, and the scale
    // of 2 move into them.
    EXPECT_NEAR(child.localPosition().y, 2, 1e-4);
    EXPECT_NEAR(child.localScale().x, 2, 1e-4);
    child.setParent(&t.object("p"));
    // Back under the same parent, the conversion runs the other way and gives the original [1, 0].
    EXPECT_NEAR(child.localPosition().x, 1, 1e-4);
}

TEST_F(EngineCore, RequestedLoadHappensAtFrameEndKeepingSurvivors) {
    t.load(kTwoObjects);
    t.object("a").keepAcrossLoads();
    // An unknown scene is refused at the request and logged then. The step that follows must leave
    // the current scene in place.
    t.engine().requestSceneLoad("NoSuchScene");
    EXPECT_TRUE(t.logged("Scene 'NoSuchScene' does not exist"));
    t.step();
    EXPECT_EQ(t.scene().name(), "Test");
    t.load(R"({"objects": [{"id": "fresh"}]})", "Next");
    EXPECT_EQ(t.scene().name(), "Next");
    // The kept object can still be found by its id in the new scene, while the one not kept is
    // gone.
    EXPECT_NE(t.scene().findById("a"), nullptr);
    EXPECT_EQ(t.scene().findById("b"), nullptr);
    t.step();
    EXPECT_EQ(countOf("frame A"), 2u); // one frame in each scene
    // The survivor is carried over as it is, not made again, so it has still been created once.
    EXPECT_EQ(countOf("create A"), 1u);
}

TEST_F(EngineCore, DumpHoldsEveryDeclaredFieldWithLiveValues) {
    t.load(kTwoObjects);
    // Set after the load, so the dump must read the component and not the scene data it was built
    // from.
    t.component<StepRecorder>("a").label = "changed";
    const auto dump = nlohmann::json::parse(dumpScene(t.scene(), 3, 0.5));
    EXPECT_EQ(dump["scene"], "Test");
    EXPECT_EQ(dump["frame"], 3);
    const auto& a = dump["objects"][0];
    EXPECT_EQ(a["id"], "a");
    const auto& fields = a["components"][0]["fields"];
    EXPECT_EQ(fields["label"], "changed");
    // A reference is written as the plain id, without the "@" it has in scene data.
    EXPECT_EQ(fields["peer"], "b");
    // An event without actions is still written, as an empty list.
    EXPECT_TRUE(fields["onPoke"].is_array());
}

TEST_F(EngineCore, TheSeededGeneratorRepeatsAndStaysInRange) {
    // Two generators with the same seed stay in step as long as both are asked for the same things
    // in the same order, which the loop takes care to do.
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const int n = a.range(3, 9);
        EXPECT_EQ(n, b.range(3, 9));
        EXPECT_GE(n, 3);
        // The upper bound is left out: range(3, 9) gives 3 to 8.
        EXPECT_LT(n, 9);
        const float f = a.value();
        EXPECT_EQ(f, b.value());
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    // Equal bounds leave nothing to choose from, and the lower bound is returned.
    EXPECT_EQ(a.range(5, 5), 5);
}

} // namespace
} // namespace toad

namespace toad {
namespace {

TEST_F(EngineCore, CopiesInsideTemplatesOfPartFilesStandBeforeObjectsCopyThem) {
    const testing::TempFolder folder;
    const auto& parts = folder.path();
    // The row copies the coin twice. The first copy sets its own label and the second keeps the
    // template's, so both ways are seen once the row itself has been copied.
    std::ofstream(parts / "Part.json") << R"({"templates": [
      {"id": "coin", "components": [{"type": "StepRecorder", "fields": {"label": "coin"}}]},
      {"id": "row", "children": [{"copy": "@coin", "components": [{"type": "StepRecorder", "fields": {"label": "first"}}]},
                                 {"copy": "@coin"}]}]})";
    EngineOptions options;
    // This engine reads its scenes from the test's own folder and has a data folder apart from the
    // fixture's engine, which stays alive beside it.
    options.dataDir = t.dataDir() / "parts";
    options.scenesDir = parts;
    Engine engine(std::move(options));
    std::string error;
    ASSERT_TRUE(engine.loadSceneFromText(
        "WithParts", R"({"include": ["Part.json"], "objects": [{"id": "placed", "copy": "@row"}]})", &error))
        << error;
    // The placed object has no name of its own and is found as "row", after the template it
    // copies.
    Object* placed = engine.scene().findByName("row");
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->children().size(), 2u);
    EXPECT_EQ(placed->children()[0]->getComponent<StepRecorder>()->label, "first");
    EXPECT_EQ(placed->children()[1]->getComponent<StepRecorder>()->label, "coin");
}

// Part files are read side by side; the scene still takes them, and their faults, in the order of
// its list, whichever is read first. The first part is the largest, so it is the last one read.
TEST_F(EngineCore, PartFilesAreTakenInTheOrderOfTheListWithTheirFaults) {
    const testing::TempFolder parts;
    std::string many;
    // The comma after every filler is needed because the coin's template follows them in the same
    // list.
    for (int i = 0; i < 2000; ++i) {
        many += R"({"id": "filler)" + std::to_string(i) + R"("}, )";
    }
    std::ofstream(parts.path() / "Big.json")
        << R"({"templates": [)" + many + R"({"id": "coin"}], "objects": [{"name": "first"}]})";
    // The template it copies stands in Big.json, so a part may use ids from another part, and this
    // one cannot be built until Big has been read.
    std::ofstream(parts.path() / "Small.json") << R"({"objects": [{"name": "second", "copy": "@coin"}]})";
    std::ofstream(parts.path() / "Odd.json") << R"({"objects": [], "physics": {}})";
    EngineOptions options;
    options.dataDir = t.dataDir() / "parts";
    options.scenesDir = parts.path();
    Engine engine(std::move(options));

    std::string error;
    ASSERT_TRUE(engine.loadSceneFromText("WithParts", R"({"include": ["Big.json", "Small.json"],
        "objects": [{"name": "own"}]})",
                                         &error))
        << error;
    std::vector<std::string> names;
    for (const Object* root : engine.scene().roots()) {
        names.push_back(root->name());
    }
    // The scene's own object comes before those of its parts, which follow in the order of the
    // list.
    EXPECT_EQ(names, (std::vector<std::string>{"own", "first", "second"}));

    // The faults are of three kinds: a file that does not exist, a path that leaves the scenes
    // folder and a part with a key it may not have. A fault in one must not hide the next.
    EXPECT_FALSE(engine.loadSceneFromText(
        "WithParts", R"({"include": ["Big.json", "Missing.json", "../Small.json", "Odd.json"]})", &error));
    const std::size_t missing = error.find("include 'Missing.json'");
    const std::size_t outside =
        error.find("include \"../Small.json\" must name a file inside the scenes folder");
    const std::size_t odd =
        error.find("Odd.json: a part file holds only 'templates' and 'objects', not 'physics'");
    ASSERT_NE(missing, std::string::npos) << error;
    ASSERT_NE(outside, std::string::npos) << error;
    ASSERT_NE(odd, std::string::npos) << error;
    // The places of the faults in the text show their order, which must be that of the list and
    // not that in which the files were read.
    EXPECT_LT(missing, outside);
    EXPECT_LT(outside, odd);
}

// A scene file and its parts are parsed once and built anew from that at every load; a file whose
// text changed in between is read as it is now.
TEST_F(EngineCore, AFileLoadedAgainIsBuiltAnewAndAChangedFileAsItIsNow) {
    const testing::TempFolder scenes;
    // Opening the stream replaces the file's whole text, and the temporary closes it before the
    // next load.
    const auto write = [&](const char* file, const std::string& text) {
        std::ofstream(scenes.path() / file) << text;
    };
    const auto recorder = [](const char* id, const char* label) {
        return std::string(R"({"id": ")") + id +
               R"(", "components": [{"type": "StepRecorder", "fields": {"label": ")" + label + R"("}}]})";
    };
    write("Scene.json", R"({"include": ["Part.json"], "objects": [)" + recorder("own", "own") + "]}");
    write("Part.json", R"({"objects": [)" + recorder("part", "part") + "]}");
    EngineOptions options;
    options.dataDir = t.dataDir() / "parts";
    options.scenesDir = scenes.path();
    Engine engine(std::move(options));
    // Looks the object up at each call, since a load replaces the scene and a pointer kept from
    // before would be stale.
    const auto labelOf = [&](const char* id) {
        const Object* o = engine.scene().findById(id);
        return o != nullptr ? o->getComponent<StepRecorder>()->label : std::string("(none)");
    };
    std::string error;
    ASSERT_TRUE(engine.loadScene("Scene", &error)) << error;
    // Changes the live component only. The next load must bring back "part", so what the engine
    // keeps of the parsed file may not share state with the running scene.
    engine.scene().findById("part")->getComponent<StepRecorder>()->label = "changed in play";
    ASSERT_TRUE(engine.loadScene("Scene", &error)) << error;
    EXPECT_EQ(labelOf("part"), "part");

    write("Part.json", R"({"objects": [)" + recorder("part", "rewritten") + "]}");
    write("Scene.json", R"({"include": ["Part.json"], "objects": [)" + recorder("own", "own too") + "]}");
    ASSERT_TRUE(engine.loadScene("Scene", &error)) << error;
    EXPECT_EQ(labelOf("part"), "rewritten");
    EXPECT_EQ(labelOf("own"), "own too");

    // The part was read without fault before, but its text is now cut short. The load must fail
    // and not fall back on the earlier parse.
    write("Part.json", R"({"objects": [)");
    EXPECT_FALSE(engine.loadScene("Scene", &error));
    EXPECT_NE(error.find("Part.json: not valid JSON"), std::string::npos) << error;
}

TEST_F(EngineCore, APartFileNestedTooDeepIsRefusedNamingThePart) {
    const testing::TempFolder parts;
    // 300 children, each an object and a list, make some 600 levels of JSON, well beyond 256. The
    // fault has to name the part file and not the scene that includes it.
    std::ofstream(parts.path() / "Deep.json")
        << R"({"objects": [)" + nested(300, "{\"children\": [", "{}", "]}") + "]}";
    EngineOptions options;
    options.dataDir = t.dataDir() / "parts";
    options.scenesDir = parts.path();
    Engine engine(std::move(options));
    std::string error;
    EXPECT_FALSE(engine.loadSceneFromText("WithParts", R"({"include": ["Deep.json"]})", &error));
    EXPECT_NE(error.find("Deep.json: lists and objects nested deeper than 256 levels"), std::string::npos)
        << error;
}

} // namespace
} // namespace toad

namespace toad {

// Input files and the page press controls by name: of several of one name the shown one is found,
// and the scene's load says which names its controls share.
TEST(FindByName, TheShownObjectOfANameComesFirstAndSharedControlNamesAreToldAtLoad) {
    testing::TestEngine t;
    // The hidden control stands first in the file, so a search that took the first match would
    // return it instead of the shown one.
    t.load(R"({"objects": [
        {"id": "hidden", "name": "Go", "active": false, "components": [{"type": "Button"}]},
        {"id": "shown", "name": "Go", "components": [{"type": "Button"}]},
        {"id": "also", "name": "Go", "components": [{"type": "Button"}]},
        {"id": "alone", "name": "Stop", "active": false, "components": [{"type": "Button"}]},
        {"id": "plain", "name": "Sign"}, {"id": "plain2", "name": "Sign"}
    ]})");
    EXPECT_EQ(t.scene().findByName("Go"), t.scene().findById("shown"));
    EXPECT_EQ(t.scene().findByName("Stop"), t.scene().findById("alone")) << "a hidden one when none is shown";
    EXPECT_EQ(t.scene().findByName("Nothing"), nullptr);
    // All three are counted, the inactive one included.
    EXPECT_TRUE(t.logged("Scene 'Test': 3 controls are named 'Go'"));
    // The two signs carry no Button, so sharing a name brings no message.
    EXPECT_FALSE(t.logged("'Sign'")) << "objects that are no controls may share a name";
}

} // namespace toad
