// The small helpers of scene data: start and frame events, copied texts, web addresses.

#include "interface/Url.h"
#include "platform/log/Printable.h"
#include "platform/ui/Label.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

// Checks small components that scene data uses to connect others. Each test loads a tiny scene,
// lets frames run or calls the component directly, and reads the effect where it lands: in a
// Counter's list, a Label's text or the engine's log. The frame-driven ones need a step before
// their effect can be seen, while an address is judged at the call itself. For the events, two
// steps give one start and two frame entries, the start first.
TEST(EventsDude, FiresOnStartOnceAndOnUpdateEveryFrame) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "log", "components": [{"type": "Counter"}]},
      {"id": "dude", "components": [{"type": "EventsDude", "fields": {
        "onStart": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "start"}],
        "onUpdate": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "frame"}]}}]}]})");
    t.step(2);
    EXPECT_EQ(t.component<Counter>("log").received, (std::vector<std::string>{"start", "frame", "frame"}));
}

TEST(CopyText, TheTargetFollowsTheSourceEveryFrame) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "source", "components": [{"type": "Label", "fields": {"text": "12"}}]},
      {"id": "target", "components": [{"type": "Label", "fields": {"text": "?"}},
        {"type": "CopyText", "fields": {"from": "@source/Label", "to": "@target/Label"}}]}]})");
    t.step();
    EXPECT_EQ(t.component<Label>("target").text, "12");
    // Changes only the source; the target still reads 12 until the next step copies the text over.
    t.component<Label>("source").setText("13");
    t.step();
    EXPECT_EQ(t.component<Label>("target").text, "13");
}

TEST(Url, OnlyWellFormedWebAddressesGoOutAndTheRestAreRefusedInTheLog) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a zero byte; its given
        // length of 28 is the 27 visible characters plus that byte, which a C string would drop.
        std::string address;
        bool goesOut;
    };
    // The accepted cases cover upper case, a port, an escaped character, a user name and a
    // bracketed IPv6 host. Many refused ones differ from a good address in one point, such as an
    // empty host, a port above 65535, a leading blank or a % without two hex digits, so a failure
    // names the rule that slipped.
    const Case cases[] = {
        {"https://toad-dunes.example/news", true},
        {"http://toad-dunes.example", true},
        {"HTTPS://TOAD-DUNES.EXAMPLE", true},
        {"https://toad-dunes.example:8443/a%20b?q=dune&x=1#top", true},
        {"http://player@127.0.0.1/", true},
        {"http://[::1]:8017/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://-dunes.example/", false},
        {"https://toad..example/", false},
        {"https://toad-dunes.example:99999999/", false},
        {"", false},
        {" https://toad-dunes.example", false},
        {"https://toad-dunes.example/a b", false},
        {"https://toad-dunes.example/\nnews", false},
        {"https://toad-dunes.example/\x1b[2J", false},
        {std::string("https://toad-dunes.example/\0", 28), false},
        {"https://toad-dunes.example/%zz", false},
        {"https://toad-dunes.example/\xd0\x94\xd0\xb0", false}, // text beyond ASCII comes encoded
        {"https://toad dunes.example/", false},
    };
    TestEngine t;
    t.load(R"({"objects": [{"id": "link", "components": [{"type": "Url"}]}]})");
    for (const auto& c : cases) {
        // The log is emptied for each address, so a line from an earlier case cannot answer for
        // this one.
        t.clearLog();
        t.component<Url>("link").openUrl(c.address);
        // The log shows addresses through printable(), so the expected text has to pass through it
        // too, or the cases with control characters would not match.
        const std::string quoted = "'" + printable(c.address) + "'";
        EXPECT_EQ(t.logged("Url: " + quoted + " would open in the web browser"), c.goesOut) << quoted;
        // Both lines are checked each time with opposite expectations, so an address that logs
        // neither or both fails the test.
        EXPECT_EQ(t.logged("Url: refused to open " + quoted + ": only well-formed http:// and https://"),
                  !c.goesOut)
            << quoted;
    }
}

} // namespace
} // namespace toad
