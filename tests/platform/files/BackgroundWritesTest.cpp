// The game's data folder writes list files on a worker thread: what a reader sees at once, what a
// failure reports, and what a kill -9 in the middle of a stream of saves leaves on disk.

#include "platform/files/CommitJournal.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace toad {
namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::string error;
    return readWholeFile(file, error).value_or("<unreadable: " + error + ">");
}

// Version k of a file: big enough that a torn write would show, and different in every byte count.
std::string version(int k) {
    return "version " + std::to_string(k) + ":" +
           std::string(20'000 + 7 * k, static_cast<char>('a' + k % 26));
}

struct CapturedLog {
    CapturedLog() {
        log.setSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    Log log;
    std::vector<std::string> errors;
};

TEST(BackgroundWrites, EveryReadSeesTheNewestWriteAndTheDiskEndsWithIt) {
    const testing::TempFolder temp;
    DataFolder folder(temp.path());
    folder.startBackgroundWrites();
    std::string error;
    EXPECT_FALSE(folder.fileExists("Da.save"));
    for (int k = 0; k < 60; ++k) {
        ASSERT_TRUE(folder.writeFile("Da.save", version(k), error));
        ASSERT_TRUE(folder.fileExists("Da.save"));
        ASSERT_EQ(folder.readFile("Da.save", error), version(k)) << "a read after write " << k;
    }
    CapturedLog captured;
    folder.finishWrites(captured.log);
    EXPECT_EQ(contentsOf(temp.path() / "Da.save"), version(59));
    EXPECT_TRUE(captured.errors.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1) << "no temporaries";
}

TEST(BackgroundWrites, AFailedWriteIsReportedKeptForReadsAndLandsOnceItCan) {
    const testing::TempFolder temp;
    DataFolder folder(temp.path() / "gone");
    folder.startBackgroundWrites();
    std::string error;
    EXPECT_TRUE(folder.writeFile("Da.save", "list", error)) << "queued";
    CapturedLog captured;
    folder.finishWrites(captured.log);
    ASSERT_EQ(captured.errors.size(), 1u);
    EXPECT_TRUE(
        captured.errors[0].starts_with((temp.path() / "gone" / "Da.save").string() + ": could not save"))
        << captured.errors[0];
    EXPECT_EQ(folder.saveTrouble(), SaveTrouble::Failing);
    EXPECT_EQ(folder.readFile("Da.save", error), "list") << "the write is kept, and reads still see it";

    folder.finishWrites(captured.log);
    EXPECT_EQ(captured.errors.size(), 1u) << "the same failure again says nothing new";
    std::filesystem::create_directory(temp.path() / "gone");
    folder.finishWrites(captured.log);
    EXPECT_EQ(contentsOf(temp.path() / "gone" / "Da.save"), "list");
    EXPECT_EQ(folder.saveTrouble(), SaveTrouble::None);
}

// A child process saves versions of two files together, one commit each, as fast as it can and
// tells the parent how many it has queued; the parent kills it with SIGKILL after a chosen count.
// The next start removes the temporaries the kill left and lands the commit it interrupted: then
// both files are the same whole version.
TEST(BackgroundWrites, AKillAtAnyMomentLeavesBothFilesOfACommitAtOneWholeVersion) {
    std::set<std::string> whole;
    for (int k = 0; k < 400; ++k) {
        whole.insert(version(k));
    }
    for (const int killAfter : {1, 3, 10, 40, 120}) {
        SCOPED_TRACE(killAfter);
        const testing::TempFolder temp;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            DataFolder folder(temp.path());
            folder.startBackgroundWrites();
            std::string error;
            for (int k = 0; k < 400; ++k) {
                folder.writeFile("ZhabkaItems.save", version(k), error);
                folder.writeFile("Da.save", version(k), error);
                folder.commit();
                const char tick = 1;
                if (write(report[1], &tick, 1) != 1) {
                    break;
                }
            }
            _exit(0);
        }
        close(report[1]);
        char tick = 0;
        for (int k = 0; k < killAfter && read(report[0], &tick, 1) == 1; ++k) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(report[0]);

        CapturedLog captured;
        {
            DataFolder relaunched(temp.path());
            relaunched.removeStrayTemporaries(captured.log);
            relaunched.startBackgroundWrites(nullptr, relaunched.takeInterruptedCommit(captured.log));
            relaunched.finishWrites(captured.log);
        }
        EXPECT_TRUE(captured.errors.empty());
        const auto cargo = temp.path() / "ZhabkaItems.save";
        const auto city = temp.path() / "Da.save";
        ASSERT_EQ(std::filesystem::exists(cargo), std::filesystem::exists(city));
        if (std::filesystem::exists(cargo)) {
            EXPECT_TRUE(whole.contains(contentsOf(cargo))) << "torn";
            EXPECT_EQ(contentsOf(cargo), contentsOf(city)) << "the two files of one commit";
        }
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            EXPECT_TRUE(entry.path().extension() == ".save") << entry.path();
        }
    }
}

// A journal that did not reach the disk whole is a commit that never happened: dropped, with the
// files as they were. Torn at any byte, or with a byte changed, or naming a file outside the folder.
TEST(BackgroundWrites, ATornOrForgedJournalIsDroppedAndChangesNothing) {
    Commit commit;
    commit.files.insert_or_assign("Da.save", FileWrite{std::make_shared<const std::string>("new"), {}});
    commit.rows.insert_or_assign("Coins_0", RowValue(50));
    const std::string whole = CommitJournal::encode(commit);
    const std::optional<Commit> decoded = CommitJournal::decode(whole);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded->files.at("Da.save").bytes, "new");
    EXPECT_EQ(decoded->rows.at("Coins_0"), RowValue(50));

    std::vector<std::string> damaged;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        damaged.push_back(whole.substr(0, size));
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string changed = whole;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        damaged.push_back(changed);
    }
    Commit outside;
    outside.files.insert_or_assign("../Da.save", FileWrite{std::make_shared<const std::string>("x"), {}});
    damaged.push_back(CommitJournal::encode(outside));
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(CommitJournal::decode(bytes)) << bytes.size() << " bytes";
    }

    const testing::TempFolder temp;
    std::string error;
    ASSERT_TRUE(writeFileAtomically(temp.path() / "Da.save", "old", error));
    ASSERT_TRUE(writeFileAtomically(temp.path() / CommitJournal::kFileName, damaged.back(), error));
    CapturedLog captured;
    const DataFolder folder(temp.path());
    EXPECT_FALSE(folder.takeInterruptedCommit(captured.log));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / CommitJournal::kFileName));
    EXPECT_EQ(contentsOf(temp.path() / "Da.save"), "old");
}

} // namespace
} // namespace toad
