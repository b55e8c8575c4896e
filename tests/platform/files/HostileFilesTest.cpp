// What a player or another program may put in the data folder under the name of a file the game
// opens: a pipe, which would hold an open or a read for ever, and a symbolic link or a second name
// (a hard link) of a file outside the folder, through which a write would change that file. Every
// opener of the folder's files is put to each of them.

#include "platform/analytics/FileAnalyticsClient.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "platform/log/Log.h"
#include "platform/log/LogFile.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace toad {
namespace {

namespace fs = std::filesystem;

// The text is not empty, so a file emptied through a link shows as well as one that was appended
// to.
constexpr const char* kOutsideBytes = "a file of another program\n";

// Reads with a plain stream, so the checks do not lean on readWholeFile, which is itself under
// test here. A file that cannot be opened gives an empty string. Use it on regular files only:
// opening a pipe with no writer would wait.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Kind { Pipe, SymbolicLink, HardLink };

// The name goes into SCOPED_TRACE, so a failure inside a loop tells which kind of file caused it.
struct Hostile {
    const char* name;
    Kind kind;
};
const Hostile kHostile[] = {
    {"a pipe", Kind::Pipe},
    {"a symbolic link to a file outside", Kind::SymbolicLink},
    {"a second name of a file outside", Kind::HardLink},
};

// A data folder whose file `name` is the hostile kind; `outside` is the file a link leads to.
class HostileFolder {
  public:
    // Builds the folder, then the outside file, then the hostile name, in that order because a
    // hard link needs an existing target. The outside file lies beside the data folder, not in it,
    // yet on the same file system, as a hard link also requires.
    HostileFolder(Kind kind, const std::string& name)
        : folder(temp.path() / "data"), outside(temp.path() / "outside") {
        fs::create_directories(folder);
        std::ofstream(outside, std::ios::binary) << kOutsideBytes;
        file = folder / name;
        switch (kind) {
        case Kind::Pipe:
            // EXPECT is used because the ASSERT macros return from the function, which a
            // constructor does not allow. Nothing holds the other end of the pipe, so a plain
            // blocking open for reading would never come back.
            EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0);
            break;
        case Kind::SymbolicLink:
            fs::create_symlink(outside, file);
            break;
        case Kind::HardLink:
            fs::create_hard_link(outside, file);
            break;
        }
        // The sink keeps a pointer to this object, so a HostileFolder has to stay where it was
        // built and must not be copied or moved.
        log.setSink([this](LogLevel, const std::string& line) { lines += line + "\n"; });
    }
    // Whether the file is still what the test made, and what a link leads to is untouched.
    void expectLeftAlone(Kind kind) const {
        EXPECT_EQ(bytesOf(outside), kOutsideBytes);
        struct stat info {};
        // lstat describes the name and not what it leads to; stat would report a regular file for
        // the symbolic link. The two checks after it must both be false for a hard link, which
        // looks like any regular file.
        ASSERT_EQ(::lstat(file.c_str(), &info), 0) << "the file is still there";
        EXPECT_EQ(S_ISFIFO(info.st_mode), kind == Kind::Pipe);
        EXPECT_EQ(S_ISLNK(info.st_mode), kind == Kind::SymbolicLink);
    }

    // Members are initialised in the order they are declared, and folder and outside are built
    // from temp.path(), so temp has to stay first.
    testing::TempFolder temp;
    fs::path folder, outside, file;
    Log log;
    std::string lines;
};

TEST(HostileFiles, AListFileIsReadOnlyWhenItIsARegularFileAndNeverWaitedOn) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        HostileFolder f(h.kind, "ZhabkaItems.save");
        std::string error;
        // For the pipe the call must return at all: an opener that waited would hang the test
        // instead of failing it.
        const std::optional<std::string> read = readWholeFile(f.file, error);
        if (h.kind == Kind::Pipe) {
            EXPECT_FALSE(read);
            EXPECT_EQ(error, f.file.string() +
                                 " is not a regular file (a pipe, a device or a folder), which the "
                                 "game does not use");
        } else {
            EXPECT_EQ(read, kOutsideBytes) << "reading through a link changes nothing";
        }
        f.expectLeftAlone(h.kind);
    }
}

TEST(HostileFiles, TheAnalyticsLogIsNeverAppendedThroughALinkNorWaitedOn) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        HostileFolder f(h.kind, "analytics.jsonl");
        {
            // Collection is switched on although the check answered false, and an event is logged
            // after that. The client itself must therefore keep away from the file, without
            // relying on its caller to heed the answer. The block destroys the client before the
            // file is examined, so its destructor is covered too.
            FileAnalyticsClient client(f.file, f.log);
            client.checkDependencies([&](bool ok) {
                EXPECT_FALSE(ok);
                client.setCollectionEnabled(true);
            });
            client.waitIdle();
            client.logEvent("start_play", {});
        }
        f.expectLeftAlone(h.kind);
        EXPECT_NE(f.lines.find("Analytics: " + f.file.string() + " "), std::string::npos) << f.lines;
        EXPECT_NE(f.lines.find("no events are kept"), std::string::npos) << f.lines;
    }
}

TEST(HostileFiles, TheLockFileIsNeverTruncatedThroughALinkAndTheFolderIsRefusedByName) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        // The lock's own file name is used, so that take() on the folder runs into the hostile
        // file.
        HostileFolder f(h.kind, DataFolderLock::kFileName);
        DataFolderLock::Refusal refusal{};
        std::string error;
        EXPECT_FALSE(DataFolderLock::take(f.folder, refusal, error));
        // Nobody holds this folder, so the answer has to be Failed; InUse would blame another
        // game.
        EXPECT_EQ(refusal, DataFolderLock::Refusal::Failed);
        EXPECT_NE(
            error.find("cannot use the data folder " + f.folder.string() + ": " + f.file.string() + " "),
            std::string::npos)
            << error;
        f.expectLeftAlone(h.kind);
    }
}

TEST(HostileFiles, TheGamesLogFileIsNeverWrittenThroughALink) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        HostileFolder f(h.kind, "toad.log");
        LogFile logFile;
        std::string error;
        EXPECT_FALSE(logFile.open(f.file, error));
        EXPECT_NE(error.find("cannot write the log file: " + f.file.string() + " "), std::string::npos)
            << error;
        // A caller may go on logging after a failed open. The line must then go nowhere, least of
        // all into the outside file.
        logFile.write("a line");
        f.expectLeftAlone(h.kind);
    }
}

TEST(HostileFiles, TheSettingsAreNeverWrittenThroughALinkAndBehaveAsInAReadOnlyFolder) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        HostileFolder f(h.kind, "settings.db");
        {
            Settings settings(f.file, f.log);
            EXPECT_EQ(settings.saveTrouble(), SaveTrouble::ReadOnly);
            // The outside file is plain text and no database, so there is no stored value to find
            // in any of the three cases.
            EXPECT_FALSE(settings.has("Coins_0"));
            settings.setInt("Coins_0", 5);
            settings.flush();
            // A set, a flush and a checkpoint are each tried, and the block then ends the object,
            // so the file is checked after every one of these chances to write.
            settings.checkpoint();
        }
        f.expectLeftAlone(h.kind);
        EXPECT_NE(f.lines.find("Settings: " + f.file.string() + " "), std::string::npos) << f.lines;
        EXPECT_NE(f.lines.find("nothing will be saved in this session"), std::string::npos) << f.lines;
        // SQLite keeps its write-ahead log and shared memory beside the database under the first
        // two names; none of the three may appear in the player's folder.
        for (const char* companion : {"settings.db-wal", "settings.db-shm", "settings.db.damaged-1"}) {
            EXPECT_FALSE(fs::exists(f.folder / companion)) << companion;
        }
    }
}

TEST(HostileFiles, SettingsBehindALinkShowTheProgressTheyHoldAndWriteNothing) {
    const testing::TempFolder temp;
    const fs::path elsewhere = temp.path() / "elsewhere.db";
    {
        const Log quiet;
        // The temporary Settings is destroyed at the end of this statement, so the value is stored
        // and the database closed before its bytes are taken for comparison.
        Settings(elsewhere, quiet).setInt("Coins_0", 250);
    }
    const std::string before = bytesOf(elsewhere);
    fs::create_directories(temp.path() / "data");
    const fs::path linked = temp.path() / "data" / "settings.db";
    fs::create_symlink(elsewhere, linked);
    const Log log;
    {
        Settings settings(linked, log);
        // Unlike the text file above, this link leads to a real database, so its 250 must still be
        // shown although saving is refused.
        EXPECT_EQ(settings.getInt("Coins_0"), 250);
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::ReadOnly);
        // Zero differs from the stored 250, so a write that got through would change the bytes
        // compared below.
        settings.setInt("Coins_0", 0);
    }
    EXPECT_EQ(bytesOf(elsewhere), before);
}

// Each of the others as a companion of the database, which SQLite opens by itself.
TEST(HostileFiles, ALinkedCompanionOfTheDatabaseStopsItsWritesToo) {
    // The database itself is missing here and only its companion's name is a link, so the refusal
    // has to come from looking at the companion as well.
    HostileFolder f(Kind::SymbolicLink, "settings.db-wal");
    {
        Settings settings(f.folder / "settings.db", f.log);
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::ReadOnly);
        settings.setInt("Coins_0", 5);
    }
    f.expectLeftAlone(Kind::SymbolicLink);
    EXPECT_NE(f.lines.find(f.file.string() + " is a symbolic link"), std::string::npos) << f.lines;
}

} // namespace
} // namespace toad
