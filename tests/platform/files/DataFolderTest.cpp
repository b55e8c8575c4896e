/*
 * Checks how files of a data folder are written, read and tidied up, working on real temporary
 * folders. The write tests call writeFileAtomically and then look at the bytes, through
 * contentsOf, or at the whole listing, through namesIn, where a leftover temporary shows as an
 * extra name. Refusals are judged by parts of the error text, which has to give the cause or the
 * path. The last test runs the game itself, because the folder it picks depends on its environment
 * variables.
 */
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace toad {
namespace {

// A failed read becomes a text that holds the reason, so a comparison of the bytes fails with the
// cause in its output and needs no check of its own.
std::string contentsOf(const std::filesystem::path& file) {
    std::string error;
    return readWholeFile(file, error).value_or("<unreadable: " + error + ">");
}

// directory_iterator gives its entries in no fixed order, so the names are sorted before they are
// compared with a literal list. Names that begin with a dot are listed too, which is how a hidden
// temporary would be noticed.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolder, AtomicWriteReplacesTheFileWhole) {
    const testing::TempFolder temp;
    const auto file = temp.path() / "Da.save";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "old", error)) << error;
    ASSERT_TRUE(writeFileAtomically(file, std::string(100'000, 'n'), error)) << error;
    EXPECT_EQ(contentsOf(file), std::string(100'000, 'n'));
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"Da.save"});
}

TEST(DataFolder, AWriteThatFailsHalfwayLeavesTheOldFileWholeAndNoTemporary) {
    const testing::TempFolder temp;
    const auto file = temp.path() / "Da.save";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "old list", error)) << error;
    {
        // The 64 KiB below are sixteen times this limit, so the write can begin but not finish.
        // The block ends the limit's life before the checks that follow.
        const testing::FileSizeLimit limit(4096);
        EXPECT_FALSE(writeFileAtomically(file, std::string(64 * 1024, 'n'), error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(contentsOf(file), "old list");
    // One name alone proves two things: the old file is still there and the half-written temporary
    // is gone.
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"Da.save"});
}

TEST(DataFolder, AWriteIntoAMissingFolderFailsAndSaysWhere) {
    const testing::TempFolder temp;
    std::string error;
    EXPECT_FALSE(writeFileAtomically(temp.path() / "gone" / "Da.save", "list", error));
    EXPECT_NE(error.find((temp.path() / "gone").string()), std::string::npos) << error;
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

// A rename puts a regular file in place of whatever the name held: a folder, a pipe or a device
// node (as root, /dev/full) would be lost. Only a regular file, a link to one, or a new name is
// written over; the rest is refused and stays as it was.
TEST(DataFolder, AWriteReplacesOnlyARegularFileOrANewName) {
    namespace fs = std::filesystem;
    const testing::TempFolder temp;
    const fs::path& t = temp.path();
    std::ofstream(t / "old.json") << "old";
    fs::create_directory(t / "folder");
    // Asserted, not expected: without the pipe its name would be a new one, and the cases below
    // would test something else.
    ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0600), 0);
    fs::create_symlink(t / "pipe", t / "link-to-pipe");
    fs::create_symlink(t / "old.json", t / "link-to-old");
    struct Case {
        fs::path target;
        const char* refusal; // null: written
    };
    const Case cases[] = {
        {t / "new.json", nullptr},       {t / "old.json", nullptr},
        {t / "link-to-old", nullptr},    {t / "folder", "it is a folder"},
        {t / "pipe", "it is a pipe"},    {t / "link-to-pipe", "it is a pipe"},
        {"/dev/null", "it is a device"}, {t / "missing" / "x.json", "there is no folder"},
    };
    // Each case has its own error string, so a message left by an earlier refusal cannot satisfy a
    // later one.
    for (const Case& c : cases) {
        std::string error;
        const bool written = writeFileAtomically(c.target, "new", error);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(written) << c.target << ": " << error;
            EXPECT_EQ(contentsOf(c.target), "new") << c.target;
        } else {
            EXPECT_FALSE(written) << c.target;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.target << ": " << error;
            EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(fs::is_directory(t / "folder"));
    // symlink_status looks at the name itself. A status that follows links would report a pipe for
    // link-to-pipe, and could not tell the link from a pipe put in its place.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(t / "pipe")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(t / "link-to-pipe")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(DataFolder, RemovesStrayTemporariesWithAWarningEach) {
    const testing::TempFolder temp;
    for (const std::string name :
         {"Da.save", ".Da.save.abc123.tmp-write", ".Mill.save.x.tmp-write", "notes.txt"}) {
        std::ofstream(temp.path() / name) << "x";
    }
    std::vector<std::string> warnings;
    Log log;
    // Only warnings are collected, so lines of other levels do not disturb the count: two strays,
    // two warnings.
    log.setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    DataFolder(temp.path()).removeStrayTemporaries(log);
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"Da.save", "notes.txt"}));
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(DataFolder, ReadWholeFileSaysWhyAFileCannotBeRead) {
    const testing::TempFolder temp;
    std::string error;
    EXPECT_FALSE(readWholeFile(temp.path() / "missing.save", error));
    EXPECT_NE(error.find("missing.save"), std::string::npos);
    // The folder itself exists, so this reaches the refusal by file type and not the one for a
    // missing name.
    EXPECT_FALSE(readWholeFile(temp.path(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

TEST(DataFolder, ARootWithATrailingSeparatorShowsWithoutIt) {
    EXPECT_EQ(DataFolder("/data/toad/").root(), std::filesystem::path("/data/toad"));
    // Here the separator is the whole path; taking it off would leave an empty path.
    EXPECT_EQ(DataFolder("/").root(), std::filesystem::path("/"));
}

// Without --data-dir the saves go to the player's own data folder; an empty XDG_DATA_HOME counts
// as unset, as the desktop's rules say, not as the root of the disk.
TEST(DataFolder, AnEmptyDataHomeMeansTheHomesOwnDataFolder) {
    testing::TempFolder home;
    // HOME points into the temporary folder, so the run finds no settings of the real user and
    // leaves none there.
    const auto run =
        testing::runToad({"--headless", "--frames", "1"}, {"HOME=" + home.path().string(), "XDG_DATA_HOME="});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".local/share/toad/toad-desert/settings.db"))
        << run.output;
}

} // namespace
} // namespace toad
