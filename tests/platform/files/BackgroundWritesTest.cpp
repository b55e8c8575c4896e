// The game's data folder writes list files on a worker thread: what a reader sees at once, what a
// failure reports, and what a kill -9 in the middle of a stream of saves leaves on disk.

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

TEST(BackgroundWrites, AFailedWriteIsReportedNamingTheFileAndTheOldFileStays) {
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
    EXPECT_FALSE(folder.fileExists("Da.save")) << "nothing claims a file that never reached the disk";
}

// A child process saves versions of two files as fast as it can and tells the parent how many it
// has queued; the parent kills it with SIGKILL after a chosen count. Each file on disk must then be
// one whole version, and the next start removes the temporaries the kill left.
TEST(BackgroundWrites, AKillAtAnyMomentLeavesEachFileOldOrNewAndWhole) {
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
        for (const char* name : {"ZhabkaItems.save", "Da.save"}) {
            const auto file = temp.path() / name;
            if (std::filesystem::exists(file)) {
                EXPECT_TRUE(whole.contains(contentsOf(file))) << name << " is torn";
            }
        }
        Log quiet;
        DataFolder(temp.path()).removeStrayTemporaries(quiet);
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            EXPECT_TRUE(entry.path().extension() == ".save") << entry.path();
        }
    }
}

} // namespace
} // namespace toad
