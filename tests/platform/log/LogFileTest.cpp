/*
 * Checks what the log file keeps between runs, how large it may grow and which lines also reach
 * the terminal. The trimming rule is tested on plain strings through LogFile::lastSession, then on
 * a real file that several sessions open one after another. The last test compares the output of
 * whole game runs with the log each leaves in its data folder.
 */
#include "platform/log/LogFile.h"
#include "platform/log/Log.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::readText;

// The search goes on one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(LogFile, ANewSessionKeepsOnlyTheOneBefore) {
    struct Case {
        const char* name;
        std::string log, kept;
    };
    // What is kept begins at the last marker that starts a line: of two sessions only the second
    // stays, while a marker quoted inside a line starts nothing. Text without any marker is
    // dropped. A last line cut short gets a line break, so that the next session's marker begins a
    // line of its own.
    const Case cases[] = {
        {"no log yet", "", ""},
        {"lines from before sessions were marked", "INFO: old\n", ""},
        {"one session", "=== toad started 1\nINFO: a\n", "=== toad started 1\nINFO: a\n"},
        {"two sessions", "=== toad started 1\nINFO: a\n=== toad started 2\nINFO: b\n",
         "=== toad started 2\nINFO: b\n"},
        {"a line that quotes the marker", "=== toad started 1\nINFO: said === toad started x\n",
         "=== toad started 1\nINFO: said === toad started x\n"},
        {"cut off by a crash", "=== toad started 1\nINFO: half a li",
         "=== toad started 1\nINFO: half a li\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogFile::lastSession(c.log), c.kept) << c.name;
    }
}

TEST(LogFile, HoldsTwoSessionsAndStopsAtTheLimitOfOne) {
    const testing::TempFolder temp;
    const auto file = temp.path() / "toad.log";
    std::string error;
    // Each Log ends with its turn of the loop, before the next opens the file. The third opening
    // keeps the second session and drops the first, which leaves two markers.
    for (const char* session : {"first", "second", "third"}) {
        Log log;
        ASSERT_TRUE(log.openFile(file, error)) << error;
        log.info(std::string("the ") + session + " session");
        log.error("an error of the " + std::string(session));
    }
    const std::string text = readText(file);
    EXPECT_EQ(count(text, std::string(LogFile::kSessionStart)), 2u) << text;
    EXPECT_EQ(text.find("first"), std::string::npos) << text;
    EXPECT_NE(text.find("INFO: the second session\nERROR: an error of the second\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("INFO: the third session"), std::string::npos) << text;

    LogFile big;
    ASSERT_TRUE(big.open(file, error)) << error;
    const std::string line(1000, 'x');
    // The loop offers about 2 MB, which has to be more than kSessionLimit for the notice checked
    // below to appear. A raised limit needs more lines here.
    for (int i = 0; i < 2000; ++i) {
        big.write(line);
    }
    EXPECT_LT(std::filesystem::file_size(file), 2 * LogFile::kSessionLimit);
    // The notice comes once for the session, not once for each line turned away.
    EXPECT_EQ(count(readText(file), "the log of this session is full"), 1u);
}

TEST(LogFile, AFolderThatCannotTakeTheFileIsNamed) {
    const testing::TempFolder temp;
    std::string error;
    Log log;
    EXPECT_FALSE(log.openFile(temp.path() / "missing" / "toad.log", error));
    EXPECT_NE(error.find("missing/toad.log"), std::string::npos) << error;
    log.info("still logs"); // without a file, and without a crash
}

// The game's own debug lines stay off the terminal unless asked for; the file has them all.
TEST(LogFile, TheTerminalShowsDebugLinesOnlyWithVerbose) {
    const testing::TempFolder temp;
    const std::string debugLine = "Playing Music";
    for (const bool verbose : {false, true}) {
        // Separate data folders keep the two runs apart, so each toad.log holds the lines of its
        // own run only.
        const auto data = temp.path() / (verbose ? "verbose" : "quiet");
        std::vector<std::string> args{"--headless", "--frames", "5", "--data-dir", data.string()};
        if (verbose) {
            args.push_back("--verbose");
        }
        const auto run = testing::runToad(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find(debugLine) != std::string::npos, verbose) << run.output;
        EXPECT_NE(readText(data / "toad.log").find("INFO: " + debugLine), std::string::npos);
    }
}

} // namespace
} // namespace toad
