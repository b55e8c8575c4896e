/*
 * Checks that analytics events end up as JSON lines in a file, whichever thread opens the way for
 * them. Events logged before collection is switched on wait in the client, then go out in the
 * order they were logged; later ones are written at once. The dependency check answers on a worker
 * thread, and its callback may switch collection on while the main thread is still logging, so
 * tests that use it call waitIdle() or destroy the client before they look at the results. The
 * fixture gives each test its own folder and gathers the log's lines, by which failures to write
 * are seen.
 */
#include "platform/analytics/FileAnalyticsClient.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <thread>

namespace toad {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class FileAnalyticsClientTest : public ::testing::Test {
  protected:
    FileAnalyticsClientTest() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "toad-analytics-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        m_log.setSink([this](LogLevel, const std::string& line) { m_errors.push_back(line); });
    }
    // A test's local client is destroyed before the fixture, so it is done with the file by the
    // time the folder is removed.
    ~FileAnalyticsClientTest() override { fs::remove_all(m_folder); }

    fs::path file() const { return m_folder / "analytics.jsonl"; }

    // Every line of the file, parsed. A line cut short fails the parse.
    std::vector<json> readEvents() const {
        // A file that cannot be opened gives an empty list, as getline fails at the first try.
        std::ifstream in(file());
        std::vector<json> events;
        for (std::string line; std::getline(in, line);) {
            events.push_back(json::parse(line));
        }
        return events;
    }

    fs::path m_folder;
    Log m_log;
    std::vector<std::string> m_errors;
};

TEST_F(FileAnalyticsClientTest, EventsWaitUntilCollectionIsOnThenGoOutInOrderAtOnce) {
    FileAnalyticsClient client(file(), m_log);
    client.logEvent("start_play", {{"coins", std::int64_t{120}}, {"level", std::int64_t{3}}});
    client.logEvent("arrive_to_city", {{"current", "Da"}, {"target", "Lork"}});
    // The file must not exist at all, not merely be empty: nothing touches the disk before
    // collection is switched on.
    EXPECT_FALSE(fs::exists(file()));

    client.setCollectionEnabled(true);
    std::vector<json> events = readEvents(); // while the client lives: nothing is held back
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], json::parse(R"({"event": "start_play", "params": {"coins": 120, "level": 3}})"));
    EXPECT_EQ(events[1],
              json::parse(R"({"event": "arrive_to_city", "params": {"current": "Da", "target": "Lork"}})"));

    client.logEvent("death", {{"coins", std::int64_t{-25}}, {"distance", std::int64_t{149}}});
    events = readEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], json::parse(R"({"event": "death", "params": {"coins": -25, "distance": 149}})"));

    // Collection can be switched off again; the event logged after that must leave the file at its
    // three lines.
    client.setCollectionEnabled(false);
    client.logEvent("task_fin", {});
    EXPECT_EQ(readEvents().size(), 3u);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FileAnalyticsClientTest, WritesOneExactJsonLinePerEvent) {
    // The raw newline would split the record in two, and the other control characters are not
    // allowed bare inside a JSON string, so each has to be escaped. The text serves both as a
    // value and as a parameter name.
    const std::string awkward = "quote \" backslash \\ newline \n tab \t bell \a Жабка 🐸";
    FileAnalyticsClient client(file(), m_log);
    client.setCollectionEnabled(true);
    client.logEvent("Upgrade", {{"speed", std::int64_t{2}}});
    client.logEvent("delivered_item", {{"name", awkward}, {awkward, "as a name"}});
    client.logEvent("limits", {{"z", INT64_MIN}, {"a", INT64_MAX}}); // order as given, not sorted
    // The bytes FF and FE are not valid UTF-8. Each comes back below as one U+FFFD, EF BF BD in
    // UTF-8, and the rest of the text is kept.
    client.logEvent("bad text", {{"name", std::string("\xff\xfe toad")}});
    client.logEvent("start", {});

    std::ifstream in(file());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared as raw text because parsing would hide extra spaces or a missing line end.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "{\"event\":\"Upgrade\",\"params\":{\"speed\":2}}\n");
    // The order z before a can be seen only in the raw text, since nlohmann's default json object
    // sorts its keys when parsed.
    EXPECT_NE(text.find(R"({"z":-9223372036854775808,"a":9223372036854775807})"), std::string::npos);

    const std::vector<json> events = readEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1]["params"]["name"], awkward);
    EXPECT_EQ(events[1]["params"][awkward], "as a name");
    EXPECT_EQ(events[2]["params"]["z"].get<std::int64_t>(), INT64_MIN);
    EXPECT_EQ(events[3]["params"]["name"], "\xEF\xBF\xBD\xEF\xBF\xBD toad"); // replacement characters
    EXPECT_EQ(events[4], json::parse(R"({"event": "start", "params": {}})"));
}

TEST_F(FileAnalyticsClientTest, KeepsTheLinesOfEarlierSessions) {
    // The temporary stream closes at the end of the statement, so the earlier line is on disk
    // before the client opens the file.
    std::ofstream(file()) << "{\"event\":\"earlier\",\"params\":{}}\n";
    {
        FileAnalyticsClient client(file(), m_log);
        client.setCollectionEnabled(true);
        client.logEvent("later", {});
    }
    const std::vector<json> events = readEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "earlier");
    EXPECT_EQ(events[1]["event"], "later");
}

TEST_F(FileAnalyticsClientTest, TheDependencyCheckAnswersOnAWorkerThreadWhetherTheFileCanBeWritten) {
    // The second path lies in a folder that was not made, so opening it for writing must fail and
    // the answer must be false.
    const struct {
        fs::path file;
        bool ok;
    } cases[] = {{file(), true}, {m_folder / "missing folder" / "analytics.jsonl", false}};
    for (const auto& check : cases) {
        SCOPED_TRACE(check.file.string());
        FileAnalyticsClient client(check.file, m_log);
        // A default thread id equals that of no running thread, so the comparison below would pass
        // even without a callback. The empty optional covers that case: it equals neither true nor
        // false.
        std::thread::id answeredOn;
        std::optional<bool> answer;
        client.checkDependencies([&](bool ok) {
            answeredOn = std::this_thread::get_id();
            answer = ok;
        });
        // The callback writes to these locals from the worker, so they may be read only after this
        // wait.
        client.waitIdle();
        EXPECT_EQ(answer, check.ok);
        EXPECT_NE(answeredOn, std::this_thread::get_id());
    }
}

TEST_F(FileAnalyticsClientTest, TheStartUpSequenceLosesNoEventLoggedWhileTheCheckRuns) {
    constexpr int kEvents = 500;
    FileAnalyticsClient client(file(), m_log);
    // Collection goes on at an unknown moment during the loop below: the ticks before it are held
    // and the ones after it are written directly. The order must survive that switch, with no tick
    // lost or doubled.
    client.checkDependencies([&](bool) { client.setCollectionEnabled(true); });
    for (int i = 0; i < kEvents; ++i) {
        client.logEvent("tick", {{"i", std::int64_t{i}}});
    }
    client.waitIdle();
    client.logEvent("after the check", {});

    const std::vector<json> events = readEvents();
    ASSERT_EQ(events.size(), kEvents + 1u);
    for (int i = 0; i < kEvents; ++i) {
        ASSERT_EQ(events[i]["params"]["i"], i);
    }
    EXPECT_EQ(events.back()["event"], "after the check");
}

TEST_F(FileAnalyticsClientTest, DestroyingTheClientWaitsForTheCheck) {
    bool answered = false;
    {
        FileAnalyticsClient client(file(), m_log);
        // There is no waitIdle() here, so the destructor alone has to let the callback finish.
        // `answered` stands outside the scope so that it can be read afterwards.
        client.checkDependencies([&](bool) { answered = true; });
    }
    EXPECT_TRUE(answered);
}

// The answer of the check switches collection on from the worker, as the game's start does; the
// lines it cannot write are said by the main thread, which owns the log.
TEST_F(FileAnalyticsClientTest, LinesTheCheckCouldNotWriteAreReportedOnTheMainThread) {
    const fs::path unreachable = m_folder / "missing folder" / "analytics.jsonl";
    FileAnalyticsClient client(unreachable, m_log);
    std::vector<std::thread::id> loggedOn;
    // Replaces the fixture's sink with one that also notes the calling thread.
    m_log.setSink([&](LogLevel, const std::string& line) {
        loggedOn.push_back(std::this_thread::get_id());
        m_errors.push_back(line);
    });
    client.logEvent("start_play", {});
    client.logEvent("arrive_to_city", {});
    client.checkDependencies([&](bool) { client.setCollectionEnabled(true); });
    client.waitIdle();
    // The check's own failure, then the two lines.
    ASSERT_EQ(m_errors.size(), 3u);
    for (const std::string& error : m_errors) {
        EXPECT_NE(error.find(unreachable.string()), std::string::npos) << error;
    }
    // Comparing with three copies of this thread's id checks both the number of lines and where
    // each was logged.
    EXPECT_EQ(loggedOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_F(FileAnalyticsClientTest, AnEventThatCannotBeWrittenIsReportedWithTheFile) {
    const fs::path unreachable = m_folder / "missing folder" / "analytics.jsonl";
    FileAnalyticsClient client(unreachable, m_log);
    client.setCollectionEnabled(true);
    client.logEvent("start_play", {});
    // Collection was already on, so the failure is reported by the time logEvent returns, with no
    // wait.
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find(unreachable.string()), std::string::npos) << m_errors[0];
}

} // namespace
} // namespace toad
