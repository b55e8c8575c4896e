// The toad executable and its tools around the player's save folder and the files a run writes:
// one game per folder, outputs that never replace what is not theirs, and no half-written file.

#include "platform/files/CommitJournal.h"
#include "platform/files/DataFolderLock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace toad {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::runProgram;
using testing::runToad;
using testing::storedInt;
using testing::TempFolder;

// Every file of a folder with its size and a hash of its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    // Keyed by file name, so two snapshots compare equal whatever order the folder lists its
    // entries in, and an added or removed file shows as plainly as a changed one. The hashes are
    // only compared within one process, as std::hash promises no stable values beyond it.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string bytes = readText(entry.path());
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Callers append their own flags to this list. Forty frames leave room for a tap at frame 10; runs
// that only need to start and write pass fewer.
std::vector<std::string> headlessRun(const fs::path& data, const std::string& frames = "40") {
    return {"--headless", "--frames", frames, "--dev", "--data-dir", data.string()};
}

// The coins count the runs that got through: one tap gives 10, the refused game must add nothing,
// and the same arguments after the lock is gone bring the total to 20.
TEST(SaveFolderPlaythrough, ASecondGameOnTheFolderIsRefusedAndWritesNothing) {
    TempFolder dir;
    const fs::path data = dir.path() / "data";
    const fs::path taps = dir.path() / "taps.txt";
    std::ofstream(taps) << "10 tap AddCoinsButton\n";
    auto args = headlessRun(data);
    args.insert(args.end(), {"--input", taps.string()});
    ASSERT_EQ(runToad(args).exitCode, 0);
    ASSERT_EQ(storedInt(data / "settings.db", "Coins_0"), 10);
    // Copied in after the first run, so the list tool has a real list to read and the snapshot
    // below includes it.
    fs::copy_file(fs::path(TOAD_LIST_FIXTURES_DIR) / "items_capacity17.save", data / "Da.save");

    {
        // The test process itself plays the first game by holding the lock. The braces end its
        // life, which is what lets the last run in.
        DataFolderLock::Refusal refusal{};
        std::string error;
        const auto firstGame = DataFolderLock::take(data, refusal, error); // still playing
        ASSERT_TRUE(firstGame) << error;
        // Taken with the lock already held, so whatever holding it leaves in the folder is in both
        // snapshots.
        const auto before = filesIn(data);
        const auto second = runToad(args);
        EXPECT_EQ(second.exitCode, 2) << second.output;
        EXPECT_NE(
            second.output.find("the data folder " + data.string() + " is in use: another game is using it"),
            std::string::npos)
            << second.output;
        EXPECT_EQ(filesIn(data), before);

        // A dump only reads; a write would be lost to the game or half read by it.
        const auto dump = runProgram("toad-lists", {"dump", (data / "Da.save").string()});
        EXPECT_EQ(dump.exitCode, 0) << dump.output;
        // Kept outside the data folder so that it cannot disturb the snapshot. It is the list's
        // own dump, so the write is refused for the lock and not for bad content.
        std::ofstream(dir.path() / "list.json") << dump.output;
        const auto write =
            runProgram("toad-lists", {"write", (data / "Da.save").string()}, dir.path() / "list.json");
        EXPECT_EQ(write.exitCode, 1) << write.output;
        EXPECT_NE(write.output.find("another game is using it"), std::string::npos) << write.output;
        EXPECT_EQ(filesIn(data), before);
    }
    ASSERT_EQ(runToad(args).exitCode, 0);
    EXPECT_EQ(storedInt(data / "settings.db", "Coins_0"), 20);
}

TEST(SaveFolderPlaythrough, AScreenshotOrDumpGoesOnlyOverARegularFileOrANewName) {
    TempFolder dir;
    const fs::path pipe = dir.path() / "pipe";
    // Opening a pipe for writing blocks until something reads it, so a game that merely tried the
    // target would hang here instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    struct Case {
        const char* flag;
        fs::path target;
        const char* why;
    };
    const Case cases[] = {
        {"--dump-scene", pipe, "it is a pipe"},
        {"--screenshot", pipe, "it is a pipe"},
        {"--dump-scene", dir.path() / "folder", "it is a folder"},
        {"--screenshot", "/dev/null", "it is a device"},
        {"--screenshot", dir.path() / "missing" / "shot.png", "there is no folder"},
    };
    for (const Case& c : cases) {
        // Every case names the same data folder, which nothing creates beforehand; the single
        // check after the loop therefore covers them all.
        auto args = headlessRun(dir.path() / "data", "2");
        args.insert(args.end(), {c.flag, c.target.string()});
        const auto run = runToad(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(std::string(c.flag) + " " + c.target.string() +
                                  ": will not write there: " + c.why),
                  std::string::npos)
            << run.output;
    }
    // The entry itself is examined, without following links: a finished temporary renamed over the
    // pipe would have turned it into a regular file.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "refused before the data folder is touched";
}

// A disk that fills up while the outputs are written: the run fails, says why, and leaves neither a
// cut-off file nor a temporary.
TEST(SaveFolderPlaythrough, OutputsThatDoNotFitFailTheRunAndLeaveNoFile) {
    TempFolder dir;
    // A folder of its own for the outputs, apart from the game's data, so that being empty rules
    // out temporaries under any name.
    const fs::path outputs = dir.path() / "outputs";
    fs::create_directory(outputs);
    auto args = headlessRun(dir.path() / "data", "2");
    args.insert(args.end(), {"--screenshot", (outputs / "shot.png").string(), "--dump-scene",
                             (outputs / "scene.json").string()});
    testing::GameRun run;
    {
        // The limit of 16384 bytes lasts only for this block, while the result outlives it. Both
        // outputs have to be larger than that for both messages to appear.
        const testing::FileSizeLimit limit(16 * 1024);
        run = runToad(args);
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the screenshot"), std::string::npos) << run.output;
    // Both messages are expected from one run: failing to write the screenshot must not keep the
    // scene dump from being tried.
    EXPECT_NE(run.output.find("cannot write the scene dump"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(outputs));

    // The same arguments succeed without the limit, which shows that the size alone made the first
    // run fail.
    ASSERT_EQ(runToad(args).exitCode, 0);
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(readText(outputs / "shot.png").substr(1, 3), "PNG");
}

TEST(SaveFolderPlaythrough, MessagesShowNoRawControlBytesFromFlagsOrInputFiles) {
    TempFolder dir;
    const fs::path input = dir.path() / "taps.txt";
    // The control's name carries a real escape byte and a bell byte; the message must spell them
    // out as printable text such as \x1b, four characters long.
    std::ofstream(input) << "5 tap \x1b]0;owned\x07\n";
    struct Case {
        std::vector<std::string> extra;
        int exitCode;
        const char* shown;
    };
    // An unknown scene stops the run with 2, whereas a tap on an unknown control is only reported
    // and the run still ends with 0.
    const Case cases[] = {
        {{"--scene", "\x1b[2J"}, 2, "there is no scene named '\\x1b[2J'"},
        {{"--input", input.string()}, 0, "no active control named '\\x1b]0;owned\\x07'"},
        {{"--data-dir", (dir.path() / "\x1b[31mred").string(), "--scene", "Nowhere"}, 2, "no scene named"},
    };
    for (const Case& c : cases) {
        // Eight frames, so that the tap at frame 5 falls inside the run.
        auto args = headlessRun(dir.path() / "data", "8");
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto run = runToad(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    }
}

// A game killed in the middle of a save leaves its journal: the next start puts the whole save in
// place (the list and the coins), and until then the list tool writes nothing the start would undo.
TEST(SaveFolderPlaythrough, AnInterruptedSaveLandsWholeAtTheNextStartAndTheListToolWaitsForIt) {
    TempFolder dir;
    const fs::path data = dir.path() / "data";
    // A complete run first, so the folder and its settings exist before the journal is laid down;
    // a journal written earlier would be used up by this run.
    ASSERT_EQ(runToad(headlessRun(data)).exitCode, 0);
    const std::string list = readText(fs::path(TOAD_LIST_FIXTURES_DIR) / "items_capacity17.save");
    // One file and one settings row, because a save spans both and has to land as a whole. No tap
    // in this test adds coins, so 77 can only come from the journal.
    Commit interrupted;
    interrupted.files.insert_or_assign("Da.save", FileWrite{std::make_shared<const std::string>(list), {}});
    interrupted.rows.insert_or_assign("Coins_0", RowValue(77));
    std::ofstream(data / CommitJournal::kFileName, std::ios::binary) << CommitJournal::encode(interrupted);

    // Made from a different list than the journal's, so the comparison after the restart would
    // tell the two apart.
    const auto dump =
        runProgram("toad-lists", {"dump", (fs::path(TOAD_LIST_FIXTURES_DIR) / "items_one.save").string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    std::ofstream(dir.path() / "list.json") << dump.output;
    const auto write =
        runProgram("toad-lists", {"write", (data / "Da.save").string()}, dir.path() / "list.json");
    EXPECT_EQ(write.exitCode, 1) << write.output;
    EXPECT_NE(write.output.find("commit.journal holds a save the game was stopped in the middle of"),
              std::string::npos)
        << write.output;

    // One frame is enough, since the journal is applied on starting and not during play.
    ASSERT_EQ(runToad(headlessRun(data, "1")).exitCode, 0);
    EXPECT_FALSE(fs::exists(data / CommitJournal::kFileName));
    EXPECT_EQ(readText(data / "Da.save"), list);
    EXPECT_EQ(storedInt(data / "settings.db", "Coins_0"), 77);
    // The very command refused above now succeeds: the journal is gone, so no later start can undo
    // what the tool writes.
    EXPECT_EQ(
        runProgram("toad-lists", {"write", (data / "Da.save").string()}, dir.path() / "list.json").exitCode,
        0);
}

} // namespace
} // namespace toad
