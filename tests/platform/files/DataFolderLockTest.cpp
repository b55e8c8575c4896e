#include "platform/files/DataFolderLock.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace toad {
namespace {

namespace fs = std::filesystem;

// flock's locks belong to an open file, so a second take in this process stands for a second game.
TEST(DataFolderLock, ASecondTakeOfTheFolderIsRefusedUntilTheFirstEnds) {
    const testing::TempFolder temp;
    DataFolderLock::Refusal refusal{};
    std::string error;
    std::optional<DataFolderLock> first = DataFolderLock::take(temp.path(), refusal, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->held());

    EXPECT_FALSE(DataFolderLock::take(temp.path(), refusal, error));
    EXPECT_EQ(refusal, DataFolderLock::Refusal::InUse);
    EXPECT_NE(error.find("another game is using it (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(temp.path().string()), std::string::npos) << error;
    EXPECT_FALSE(DataFolderLock::takeIfUsed(temp.path(), refusal, error));

    first.reset();
    EXPECT_TRUE(DataFolderLock::take(temp.path(), refusal, error)) << error;
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileIsRefusedByName) {
    const testing::TempFolder temp;
    std::ofstream(temp.path() / "a-file") << "x";
    for (const fs::path& folder : {temp.path() / "missing", temp.path() / "a-file"}) {
        DataFolderLock::Refusal refusal{};
        std::string error;
        EXPECT_FALSE(DataFolderLock::take(folder, refusal, error)) << folder;
        EXPECT_EQ(refusal, DataFolderLock::Refusal::Failed);
        EXPECT_NE(error.find("cannot use the data folder " + folder.string()), std::string::npos) << error;
    }
}

// A tool writing a list file anywhere leaves no lock file in folders no game has used.
TEST(DataFolderLock, OnlyAFolderAGameHasUsedIsLockedForATool) {
    const testing::TempFolder temp;
    DataFolderLock::Refusal refusal{};
    std::string error;
    const auto unused = DataFolderLock::takeIfUsed(temp.path(), refusal, error);
    ASSERT_TRUE(unused) << error;
    EXPECT_FALSE(unused->held());
    EXPECT_TRUE(fs::is_empty(temp.path()));

    DataFolderLock::take(temp.path(), refusal, error).reset(); // a game came and went
    const auto used = DataFolderLock::takeIfUsed(temp.path(), refusal, error);
    ASSERT_TRUE(used) << error;
    EXPECT_TRUE(used->held());
}

} // namespace
} // namespace toad
