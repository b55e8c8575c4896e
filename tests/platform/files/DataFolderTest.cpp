/*
 * Checks that DataFolder's file functions replace a file whole or leave it as it was, and say what
 * went wrong. Each writing test works in its own temporary folder and then looks at both the
 * contents and the list of names, so a leftover temporary file shows up as an extra name.
 * FileSizeLimit makes a write fail partway by means of the system's own limit.
 */
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>

namespace toad {
namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::string error;
    return readWholeFile(file, error).value_or("<unreadable: " + error + ">");
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Caps the size of files this process may write, so that a write fails halfway through.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // the code under test can handle.
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered; an ordinary process could not raise a lowered hard limit
        // again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }

  private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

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
        // The write of 65536 bytes gets past its first 4096 and then fails. The scope lifts the
        // limit before the checks that follow.
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(writeFileAtomically(file, std::string(64 * 1024, 'n'), error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(contentsOf(file), "old list");
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"Da.save"});
}

TEST(DataFolder, AWriteIntoAMissingFolderFailsAndSaysWhere) {
    const testing::TempFolder temp;
    std::string error;
    EXPECT_FALSE(writeFileAtomically(temp.path() / "gone" / "Da.save", "list", error));
    EXPECT_NE(error.find((temp.path() / "gone").string()), std::string::npos) << error;
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

TEST(DataFolder, RemovesStrayTemporariesWithAWarningEach) {
    const testing::TempFolder temp;
    // The two names ending in .tmp-write have to go, with one warning each; the save and the notes
    // have to stay.
    for (const std::string name :
         {"Da.save", ".Da.save.abc123.tmp-write", ".Mill.save.x.tmp-write", "notes.txt"}) {
        std::ofstream(temp.path() / name) << "x";
    }
    std::vector<std::string> warnings;
    Log log;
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
    EXPECT_FALSE(readWholeFile(temp.path(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

TEST(DataFolder, ARootWithATrailingSeparatorShowsWithoutIt) {
    EXPECT_EQ(DataFolder("/data/toad/").root(), std::filesystem::path("/data/toad"));
    // Here the separator is the whole path, so removing it would leave no root.
    EXPECT_EQ(DataFolder("/").root(), std::filesystem::path("/"));
}

} // namespace
} // namespace toad
