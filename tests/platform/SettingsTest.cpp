// Index: values, kinds and rows as stored and read back; writes that change nothing or fail;
// damaged and unreadable files kept aside; a full disk; another program's hold on the file; a
// read-only folder; the game killed mid-frame.

#include "platform/settings/Settings.h"

#include "platform/log/Log.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

namespace toad {
namespace {

namespace fs = std::filesystem;

// Drives Settings against real database files in a fresh temporary folder per test and judges it
// by the values it reads back, the rows a plain SQLite connection sees and the log lines the
// fixture collects. Many tests write in an inner scope, whose end flushes and closes the file, and
// then open it again, because a live object could answer from memory. The faults are real too:
// locks held by a second connection, a disk with a set capacity, and forked children that drop
// their rights or are killed. Those children answer through pipes, since what they change in
// memory does not reach the parent.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so this replaces whatever the file held before. The stream is a
// temporary and closes at the end of the statement, so the bytes can be read by others as soon as
// the call returns.
void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, plain connection to the database file, to look at it as another program would.
class RawConnection {
  public:
    // Creates the file if it is missing, which the tests that plant a foreign table rely on. The
    // result is not looked at here: a failed open shows up as an error from the first statement
    // run.
    explicit RawConnection(const fs::path& file) { sqlite3_open(file.c_str(), &m_db); }
    ~RawConnection() { sqlite3_close(m_db); }
    // The destructor closes the handle, so a copy would close it a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // Records a failure without leaving the caller, so a bad setup statement is named next
            // to the checks it upsets.
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        // SQLite allocates the message and the caller must free it; freeing null does nothing, so
        // the successful path needs no branch.
        sqlite3_free(error);
    }
    // The first column of the first row, as text.
    std::string text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        // Problems come back as marked text instead of a failure, so a comparison with, say, "601"
        // prints "(no row)" or SQLite's own message as the actual value.
        std::string result = "(no row)";
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            result = std::string("(error) ") + sqlite3_errmsg(m_db);
        } else if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* column = sqlite3_column_text(statement, 0);
            result = column ? reinterpret_cast<const char*>(column) : "(null)";
        }
        // This has to follow the copy into the result, because the column's text belongs to the
        // statement. After a failed prepare the statement is null, which finalize accepts.
        sqlite3_finalize(statement);
        return result;
    }
    sqlite3* get() const { return m_db; }

  private:
    sqlite3* m_db = nullptr;
};

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        // mkdtemp writes the chosen name over the six X characters in place, so the pattern must
        // be a buffer that can be changed.
        std::string pattern = (fs::temp_directory_path() / "toad-settings-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        // The sink keeps a pointer to the fixture, so a Settings that logs through m_log must be
        // gone before the fixture is. The tests hold theirs as locals, which ensures that.
        m_log.setSink([this](LogLevel level, const std::string& line) { m_lines.push_back({level, line}); });
    }
    // Takes the databases, their logs and the files kept aside with it. A test that withdraws
    // write permission inside the folder must give it back first, or the removal fails.
    ~SettingsTest() override { fs::remove_all(m_folder); }

    fs::path databasePath() const { return m_folder / "settings.db"; }

    // Keeps the order of logging, which the tests that look at a line by its index depend on.
    std::vector<std::string> linesAt(LogLevel level) const {
        std::vector<std::string> lines;
        for (const auto& [lineLevel, line] : m_lines) {
            if (lineLevel == level) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    fs::path m_folder;
    Log m_log;
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};

TEST_F(SettingsTest, AbsentKeysAndOtherKindsReadAsTheAbsentValueBeforeAndAfterReopening) {
    // One set of checks serves both the object that made the changes and one that loaded them from
    // the file, so the two cannot drift apart.
    const auto expectReads = [](const Settings& settings) {
        EXPECT_FALSE(settings.has("missing"));
        EXPECT_EQ(settings.getInt("missing"), 0);
        EXPECT_EQ(settings.getFloat("missing"), 0.0f);
        EXPECT_EQ(settings.getString("missing"), "");

        EXPECT_TRUE(settings.has("count"));
        EXPECT_EQ(settings.getInt("count"), 7);
        EXPECT_EQ(settings.getFloat("count"), 0.0f);
        EXPECT_EQ(settings.getString("count"), "");

        EXPECT_EQ(settings.getString("name"), "Da");
        EXPECT_EQ(settings.getInt("name"), 0);

        // Set first as an int, then as a float: the float replaced it.
        EXPECT_EQ(settings.getFloat("volume"), 0.5f);
        EXPECT_EQ(settings.getInt("volume"), 0);

        // Keys compare exactly.
        EXPECT_EQ(settings.getInt("Level"), 3);
        EXPECT_FALSE(settings.has("level"));
        EXPECT_FALSE(settings.has("LEVEL"));
        EXPECT_FALSE(settings.has("Level "));
    };
    {
        Settings settings(databasePath(), m_log);
        settings.setInt("count", 7);
        settings.setString("name", "Da");
        settings.setInt("volume", 1);
        settings.setFloat("volume", 0.5f);
        settings.setInt("Level", 3);
        expectReads(settings);
    }
    const Settings reopened(databasePath(), m_log);
    expectReads(reopened);
    // A read of the wrong kind names its key, once per key and session.
    EXPECT_TRUE(linesAt(LogLevel::Error).empty());
    const std::vector<std::string> warnings = linesAt(LogLevel::Warning);
    // Three keys are read as a wrong kind, in two sessions: 3 x 2 = 6. "count" is read both as a
    // float and as a string, yet adds one warning per session, and "missing" adds none. The first
    // three lines are therefore the first session's, in the order of the reads.
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[0].find("\"count\" is stored as an int, not as a float; it reads as the default"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("\"name\" is stored as a string, not as an int"), std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[2].find("\"volume\" is stored as a float, not as an int"), std::string::npos)
        << warnings[2];
}

TEST_F(SettingsTest, ValuesComeBackExactlyAfterReopening) {
    // The length is given because a plain literal would end at the NUL and leave just "a".
    const std::string withNul("a\0b", 3);
    const float tenth = 0.1f;
    const float infinity = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<std::pair<std::string, int>> ints = {{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", tenth}, {"infinity", infinity}, {"tiny", tiny}, {"negative", -1234.5f}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"quotes", "it's \"quoted\"'); DROP TABLE settings; --"},
        {"unicode", "Жабка 🐸"},
        {"nul", withNul},
        {"it's a key'); DROP TABLE settings; --", "key with quotes"},
        {withNul, "key with a NUL"},
    };
    {
        Settings settings(databasePath(), m_log);
        for (const auto& [key, value] : ints) {
            settings.setInt(key, value);
        }
        for (const auto& [key, value] : floats) {
            settings.setFloat(key, value);
        }
        // Splits the writes over two transactions: the numbers land here, the strings when the
        // scope ends.
        settings.flush();
        // The rest is written by the flush on destruction.
        for (const auto& [key, value] : strings) {
            settings.setString(key, value);
        }
    }
    const Settings reopened(databasePath(), m_log);
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(reopened.getInt(key), value) << key;
    }
    for (const auto& [key, value] : floats) {
        // The comparison is exact, without a tolerance. A double holds every float value
        // unchanged, so 0.1f, infinity and the smallest denormal can all survive a column of
        // SQLite reals.
        EXPECT_EQ(reopened.getFloat(key), value) << key;
    }
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(reopened.has(key)) << key;
        EXPECT_EQ(reopened.getString(key), value) << key;
    }
    // A key cut at its NUL would have been stored as "a".
    EXPECT_FALSE(reopened.has("a"));
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(SettingsTest, StoresOneTypedRowPerKeyInAWriteAheadLoggedTable) {
    {
        Settings settings(databasePath(), m_log);
        settings.setInt("i", 1);
        settings.setFloat("f", 1.5f);
        settings.setString("s", "x");
        // The key changes from int to string, so four sets must leave three rows, with "i"
        // carrying its latest kind.
        settings.setString("i", "now a string");
    }
    RawConnection raw(databasePath());
    // The write-ahead mode is recorded in the database file, so a connection that never asked for
    // it sees it as well.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    // The kind is what Settings wrote and typeof is how SQLite holds the value; checking both
    // catches a number stored as text. The inner query sorts the rows so that the joined text can
    // be compared whole.
    EXPECT_EQ(raw.text("SELECT group_concat(key || ':' || kind || ':' || typeof(value), ' ') FROM "
                       "(SELECT * FROM settings ORDER BY key)"),
              "f:float:real i:string:text s:string:text");
    // The table refuses kinds it does not know.
    EXPECT_NE(
        sqlite3_exec(raw.get(), "INSERT INTO settings VALUES ('b', 'bool', 1)", nullptr, nullptr, nullptr),
        SQLITE_OK);
}

TEST_F(SettingsTest, ASetThatChangesNothingWritesNothing) {
    Settings settings(databasePath(), m_log);
    settings.setInt("coins", 5);
    settings.setFloat("volume", 0.25f);
    settings.setString("city", "Lork");
    settings.flush();
    EXPECT_FALSE(settings.hasUnflushedChanges());

    // data_version changes whenever another connection has committed to the file.
    RawConnection observer(databasePath());
    // The number must come from the observer: a connection does not see its own commits in
    // data_version. It is taken after the first flush so that the first save does not count as a
    // change.
    const std::string before = observer.text("PRAGMA data_version");
    settings.setInt("coins", 5);
    settings.setFloat("volume", 0.25f);
    settings.setString("city", "Lork");
    // Checked before the flush, which would clear the flag and hide a set that had wrongly marked
    // a change.
    EXPECT_FALSE(settings.hasUnflushedChanges());
    settings.flush();
    EXPECT_EQ(observer.text("PRAGMA data_version"), before);

    // The same number under another kind is a change.
    settings.setFloat("coins", 5.0f);
    EXPECT_TRUE(settings.hasUnflushedChanges());
    settings.flush();
    // Also proves that the observer does notice a commit, without which the equality above would
    // mean nothing.
    EXPECT_NE(observer.text("PRAGMA data_version"), before);
    EXPECT_FALSE(settings.hasUnflushedChanges());
}

TEST_F(SettingsTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    Settings settings(databasePath(), m_log);
    settings.setInt("coins", 1);
    settings.flush();

    RawConnection otherWriter(databasePath());
    // Takes the write lock at once without changing anything, so the flushes below find the file
    // busy for as long as this transaction stays open.
    otherWriter.exec("BEGIN IMMEDIATE");
    settings.setInt("coins", 2);
    settings.flush();
    // A second change joins while the first still waits, so the later flush must carry both, not
    // just the newest.
    settings.setString("city", "Da");
    settings.flush();
    EXPECT_TRUE(settings.hasUnflushedChanges());
    ASSERT_EQ(linesAt(LogLevel::Error).size(), 1u); // once per run of failures, not once per frame
    EXPECT_NE(linesAt(LogLevel::Error)[0].find(databasePath().string()), std::string::npos);

    otherWriter.exec("ROLLBACK");
    settings.flush();
    EXPECT_FALSE(settings.hasUnflushedChanges());
    EXPECT_EQ(otherWriter.text("SELECT value FROM settings WHERE key = 'coins'"), "2");
    EXPECT_EQ(otherWriter.text("SELECT value FROM settings WHERE key = 'city'"), "Da");
}

TEST_F(SettingsTest, RefusesNaNAndKeepsTheFrameWritable) {
    Settings settings(databasePath(), m_log);
    settings.setFloat("volume", 0.5f);
    // SQLite stores a NaN as NULL, so it could not come back as a float. The refusal has to leave
    // the earlier 0.5 in place and must not stop the coins set after it from being saved.
    settings.setFloat("volume", std::nanf(""));
    settings.setInt("coins", 3);
    settings.flush();
    EXPECT_EQ(settings.getFloat("volume"), 0.5f);
    ASSERT_EQ(linesAt(LogLevel::Warning).size(), 1u);
    EXPECT_NE(linesAt(LogLevel::Warning)[0].find("\"volume\""), std::string::npos);
    EXPECT_FALSE(settings.hasUnflushedChanges());
    EXPECT_TRUE(linesAt(LogLevel::Error).empty());
}

TEST_F(SettingsTest, ARowOfAWrongValueOrAnUnknownKindIsSkippedWithItsKeyAndTheRestIsKept) {
    struct Row {
        const char* key;
        // Pasted into the INSERT as it stands, so it carries its own quotes and can express blobs,
        // NULL and numbers beyond an int.
        const char* kindAndValue; // SQL
        const char* fault;        // what its warning says
    };
    const Row rows[] = {
        {"text_int", "'int', 'twelve'", "an int row holds the text 'twelve'"},
        {"blob_int", "'int', x'0102'", "an int row holds a blob of 2 bytes"},
        {"huge_int", "'int', 1e300", "an int row holds the number 1e+300"},
        {"wide_int", "'int', 9223372036854775807", "an int row holds the number 9223372036854775807"},
        {"above_int", "'int', 2147483648", "an int row holds the number 2147483648"},
        {"real_int", "'int', 2.5", "an int row holds the number 2.5"},
        {"huge_float", "'float', 1e300", "a float row holds the number 1e+300"},
        {"text_float", "'float', '0.5'", "a float row holds the text '0.5'"},
        {"number_string", "'string', 12", "a string row holds the number 12"},
        {"null_string", "'string', NULL", "a string row holds no value"},
        {"bool", "'bool', 1", "the kind 'bool' is not one the game knows"},
    };
    {
        // Another program's hand: a table like ours but without its checks.
        RawConnection raw(databasePath());
        // The value column has no declared type, so SQLite converts nothing on insert: '0.5' stays
        // text and 12 stays a number, which is what the expected warnings describe.
        raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
        // These rows mark the accepted side of the limits. -2147483648 is the lowest int and
        // loads, while 2147483648, one above the highest, is among the rejected rows; a whole
        // number 2 in a float row loads as 2.0.
        raw.exec("INSERT INTO settings VALUES ('Coins_0', 'int', 250), ('CurrentCity', 'string', 'Lork'), "
                 "('volume', 'float', 0.5), ('whole_float', 'float', 2), ('lowest', 'int', -2147483648)");
        for (const Row& row : rows) {
            raw.exec(
                ("INSERT INTO settings VALUES ('" + std::string(row.key) + "', " + row.kindAndValue + ")")
                    .c_str());
        }
    }
    Settings settings(databasePath(), m_log);
    EXPECT_EQ(settings.getInt("Coins_0"), 250);
    EXPECT_EQ(settings.getString("CurrentCity"), "Lork");
    EXPECT_EQ(settings.getFloat("volume"), 0.5f);
    EXPECT_EQ(settings.getFloat("whole_float"), 2.0f);
    EXPECT_EQ(settings.getInt("lowest"), std::numeric_limits<int>::min());
    const std::vector<std::string> warnings = linesAt(LogLevel::Warning);
    // Together with the search for each row's text below, this count shows one warning per bad row
    // and none for the five good ones, without relying on the order of loading.
    EXPECT_EQ(warnings.size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_FALSE(settings.has(row.key));
        const std::string expected = "Settings: skipped \"" + std::string(row.key) + "\" in " +
                                     databasePath().string() + ": " + row.fault + "; it reads as absent";
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end()) << expected;
    }
    EXPECT_TRUE(linesAt(LogLevel::Error).empty()) << "the database is not set aside";

    // A skipped key takes the value the game writes next, like an absent one.
    settings.setInt("huge_int", 4);
    settings.flush();
    const Settings reopened(databasePath(), m_log);
    EXPECT_EQ(reopened.getInt("huge_int"), 4);
    EXPECT_EQ(reopened.getInt("Coins_0"), 250);
}

// Ways a settings file comes to be unreadable. Each leaves the files it made in `folder`.
struct DamagedFile {
    const char* name;
    // Gets a log of its own so that a maker that writes through Settings adds nothing to the lines
    // the test counts.
    std::function<void(const fs::path& file, const Log& log)> make;
    const char* fault; // what the error line must say about it
    // Tells the test whether a non-empty "-wal" file must lie beside the database before Settings
    // opens it.
    bool leavesWriteAheadLog;
};

const DamagedFile kDamagedFiles[] = {
    {"not a database",
     [](const fs::path& file, const Log&) {
         std::string text;
         for (int line = 0; line < 200; ++line) {
             text += "coins=" + std::to_string(line) + "\n";
         }
         writeBytes(file, text);
     },
     "not a database", false},
    {"a damaged page",
     [](const fs::path& file, const Log& log) {
         {
             Settings settings(file, log);
             // 300 rows of 40 characters need more than 12000 bytes, so the table spreads over
             // several pages of 4096. The scope closes the database before its bytes are altered,
             // so nothing is written over the damage afterwards.
             for (int key = 0; key < 300; ++key) {
                 settings.setString("key" + std::to_string(key), std::string(40, 'x'));
             }
         }
         // Opened for reading and writing together, because output alone would empty the file.
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         // The first page, bytes 0 to 4095, stays whole, so the file still has a valid header and
         // the fault has to be found by looking deeper.
         bytes.seekp(4096); // the second page: the table's root
         bytes.write(std::string(64, '\xa5').data(), 64);
     },
     "integrity check", false},
    {"another program's table, part of it still in the write-ahead log",
     [](const fs::path& file, const Log&) {
         RawConnection raw(file);
         // Must come before the table is made, so that the table and its row go to the write-ahead
         // log.
         raw.exec("PRAGMA journal_mode=WAL");
         raw.exec("CREATE TABLE settings(name TEXT, data BLOB)");
         raw.exec("INSERT INTO settings VALUES ('coins', x'00')");
         // The last connection to close normally copies the log into the database and deletes it.
         // Switching that off leaves the log on the disk, with content the main file lacks.
         sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
     },
     "no column named key", true},
    {"another program's database, in the rollback journal mode",
     [](const fs::path& file, const Log&) {
         RawConnection raw(file);
         // There is no settings table to clash with here, just a foreign one, and the file must
         // still be set aside instead of gaining a table.
         raw.exec("CREATE TABLE scores(player TEXT, points INTEGER)");
         raw.exec("INSERT INTO scores VALUES ('Da', 12)");
     },
     "another program's tables", false},
};

TEST_F(SettingsTest, AnUnreadableFileIsKeptAsideAndTheGameStartsFromEmptySettings) {
    for (const DamagedFile& damaged : kDamagedFiles) {
        SCOPED_TRACE(damaged.name);
        // A folder per case keeps the numbering of kept files apart, so each case expects
        // "damaged-1".
        const fs::path folder = m_folder / damaged.name;
        fs::create_directory(folder);
        const fs::path file = folder / "settings.db";
        const Log quiet;
        damaged.make(file, quiet);
        // Both files are read before Settings opens the database, as the record of what must be
        // kept.
        const std::string bytes = readBytes(file);
        const std::string logBytes = readBytes(folder / "settings.db-wal");
        // A missing log reads as empty text, so this checks that the maker produced the situation
        // its flag describes.
        ASSERT_EQ(!logBytes.empty(), damaged.leavesWriteAheadLog);
        m_lines.clear();
        {
            Settings settings(file, m_log);
            EXPECT_FALSE(settings.has("key0"));
            EXPECT_FALSE(settings.has("name"));
            // Written when the scope ends, into the new database under the old name; the fresh
            // session below reads it.
            settings.setInt("coins", 9);
        }
        const std::vector<std::string> errors = linesAt(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string() + " ("), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(damaged.fault), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("settings.db.damaged-1"), std::string::npos) << errors[0];

        EXPECT_EQ(readBytes(folder / "settings.db.damaged-1"), bytes);
        // SQLite finds a log by the database's name plus "-wal", so the log must follow the rename
        // to stay of use to the kept file. For the cases without a log both sides are empty.
        EXPECT_EQ(readBytes(folder / "settings.db.damaged-1-wal"), logBytes);

        m_lines.clear();
        const Settings fresh(file, m_log);
        EXPECT_EQ(fresh.getInt("coins"), 9);
        // The replacement must open as an ordinary file, with no line of any level.
        EXPECT_TRUE(m_lines.empty());
    }
}

TEST_F(SettingsTest, AnotherDamagedFileNeverReplacesOneKeptBefore) {
    // Occupies the first number, so the two damaged starts must move on to 2 and 3.
    writeBytes(m_folder / "settings.db.damaged-1", "kept from an earlier start");
    writeBytes(databasePath(), "garbage, the first time");
    { const Settings settings(databasePath(), m_log); }
    // Overwrites the new database that the first start left at this path.
    writeBytes(databasePath(), "garbage, the second time");
    { const Settings settings(databasePath(), m_log); }

    EXPECT_EQ(readBytes(m_folder / "settings.db.damaged-1"), "kept from an earlier start");
    EXPECT_EQ(readBytes(m_folder / "settings.db.damaged-2"), "garbage, the first time");
    EXPECT_EQ(readBytes(m_folder / "settings.db.damaged-3"), "garbage, the second time");
    EXPECT_EQ(linesAt(LogLevel::Error).size(), 2u);
}

TEST_F(SettingsTest, AFileThatCannotBeOpenedIsLeftWhereItIsAndTheGameRunsOnUnsaved) {
    fs::create_directory(databasePath()); // not damage: nothing is moved
    Settings settings(databasePath(), m_log);
    ASSERT_EQ(linesAt(LogLevel::Error).size(), 1u);
    EXPECT_NE(linesAt(LogLevel::Error)[0].find(databasePath().string()), std::string::npos);
    settings.setInt("coins", 4);
    settings.flush();
    // The session goes on from memory: the value can be read although no file took it, and it
    // still counts as unflushed.
    EXPECT_EQ(settings.getInt("coins"), 4);
    EXPECT_TRUE(settings.hasUnflushedChanges());
    EXPECT_TRUE(fs::is_directory(databasePath()));
    EXPECT_FALSE(fs::exists(m_folder / "settings.db.damaged-1"));
}

TEST_F(SettingsTest, AFullDiskFailsOnlyTheFramesWithNoSpaceAndLosesNoChange) {
    testing::SmallDisk disk;
    {
        Settings settings(databasePath(), m_log);
        settings.setInt("coins", 0);
        settings.flush();
        // Empties the first save out of the log into the database, so that the space measured next
        // is a settled starting point.
        settings.checkpoint();
        // Room for a few frames' worth of log, as on a nearly full disk: the log must be cut and
        // used again, or every later save fails.
        disk.setCapacity(disk.used() + 40 * 1024);
        // With pages of 4096 bytes, a save adds at least one page and its 24-byte header, 4120
        // bytes, to the log. The 40960 bytes of room hold nine of these, so 600 saves pass just by
        // using the log's space again.
        for (int coins = 1; coins <= 600; ++coins) {
            settings.setInt("coins", coins);
            settings.flush();
            // Stops at the first failed save, whose number tells how far the room lasted.
            ASSERT_FALSE(settings.hasUnflushedChanges()) << "the save of " << coins << " coins failed";
        }
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::None);

        // Now nothing fits at all: the changes wait, the trouble shows, and they land once there is space.
        settings.checkpoint();
        disk.setCapacity(disk.used());
        settings.setInt("coins", 601);
        settings.setString("city", "Lork");
        settings.flush();
        // The second failing flush is there for the count below: a run of failures logs one error
        // line.
        settings.flush();
        EXPECT_TRUE(settings.hasUnflushedChanges());
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::DiskFull);
        ASSERT_EQ(linesAt(LogLevel::Error).size(), 1u);
        EXPECT_NE(linesAt(LogLevel::Error)[0].find("the changes are kept and tried again"),
                  std::string::npos);
        disk.setCapacity(disk.used() + 40 * 1024);
        settings.flush();
        EXPECT_FALSE(settings.hasUnflushedChanges());
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::None);
    }
    // Opened after Settings has closed, so the rows come from the files and not from the values
    // held in memory.
    RawConnection stored(databasePath());
    EXPECT_EQ(stored.text("SELECT value FROM settings WHERE key = 'coins'"), "601");
    EXPECT_EQ(stored.text("SELECT value FROM settings WHERE key = 'city'"), "Lork");
}

// A disk already full when the game starts: the database cannot even be opened for writing (no room
// for its shared memory file). The saved progress shows, and the session's changes land once
// there is room, not "read-only, nothing will be saved".
TEST_F(SettingsTest, ASessionStartedOnAFullDiskSavesOnceThereIsRoom) {
    {
        Settings settings(databasePath(), m_log);
        settings.setInt("coins", 1010);
    }
    {
        testing::SmallDisk disk;
        // The capacity is the size of the closed database and leaves nothing over for the files
        // SQLite keeps beside it. The progress must be saved before this, while there is still
        // room.
        disk.setCapacity(static_cast<std::int64_t>(fs::file_size(databasePath())));
        Settings settings(databasePath(), m_log);
        EXPECT_EQ(settings.getInt("coins"), 1010);
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::DiskFull);
        ASSERT_EQ(linesAt(LogLevel::Error).size(), 1u);
        EXPECT_NE(linesAt(LogLevel::Error)[0].find("no room on the disk"), std::string::npos)
            << linesAt(LogLevel::Error)[0];
        settings.setInt("coins", 1020);
        settings.flush();
        settings.flush();
        EXPECT_TRUE(settings.hasUnflushedChanges());
        EXPECT_EQ(linesAt(LogLevel::Error).size(), 1u) << "one line, not one per flush";

        disk.setCapacity(disk.used() + 256 * 1024);
        settings.flush();
        EXPECT_FALSE(settings.hasUnflushedChanges());
        EXPECT_EQ(settings.saveTrouble(), SaveTrouble::None);
    }
    // A new session, after the limited disk is gone, shows that the change reached the file.
    EXPECT_EQ(Settings(databasePath(), m_log).getInt("coins"), 1020);
}

TEST_F(SettingsTest, AWriteWaitsOutAnotherProgramsShortHoldOnTheFile) {
    Settings settings(databasePath(), m_log);
    settings.setInt("coins", 1);
    settings.flush();
    RawConnection other(databasePath());
    other.exec("BEGIN IMMEDIATE");
    // Starts the holder's delay from the moment of the flush. Without it the lock could be gone
    // before the flush began, and the test would pass without waiting.
    std::atomic<bool> flushing = false;
    std::thread releaser([&] {
        while (!flushing) {
            std::this_thread::yield();
        }
        // Held a moment longer than the flush takes to reach the lock, far less than it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Ends the transaction that the main thread began, over the same connection; the main
        // thread leaves that connection alone until the join.
        other.exec("COMMIT");
    });
    settings.setInt("coins", 2);
    flushing = true;
    settings.flush();
    // The thread uses locals by reference, so it must end before they do.
    releaser.join();
    EXPECT_FALSE(settings.hasUnflushedChanges());
    EXPECT_TRUE(linesAt(LogLevel::Error).empty());
}

// Runs `body` in a child process that cannot write where its user may not: as root, it turns into
// the unprivileged user "nobody" first. Returns what the child printed to the pipe.
std::string runUnprivileged(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "no pipe";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // The group goes first, because after giving up root the process may no longer change it.
        // Without the change root would pass over the permission bits and the folder would not be
        // read-only for it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        const std::string out = body();
        // The child leaves through _exit, so it runs neither the test runner's exit handlers nor
        // the fixture's destructor, which would delete the folder the parent still uses.
        const bool written = ::write(pipeFds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string out;
    char chunk[512];
    // Ends when the last write end is closed, which is why the parent closed its own first.
    // Reading comes before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        out.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed child yields a text that the caller's checks do not match. The raw status is shown,
    // so on Linux exit code 3 appears as 768.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out
                                                         : "the child failed: " + std::to_string(status);
}

TEST_F(SettingsTest, AReadOnlyFolderShowsTheSavedProgressAndWritesNothing) {
    const fs::path folder = m_folder / "saves";
    fs::create_directory(folder);
    {
        Settings settings(folder / "settings.db", m_log);
        settings.setInt("coins", 1010);
        settings.setString("city", "Lork");
    }
    const std::string bytes = readBytes(folder / "settings.db");
    // mkdtemp makes the folder for its owner alone, so the unprivileged child could not even reach
    // the one inside it.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // Without write permission on the folder SQLite cannot create its log or shared memory file
    // beside the database.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string seen = runUnprivileged([&] {
        std::string lines;
        // The child's copy of m_lines is lost with it, so its log lines are gathered as text and
        // returned.
        Log log;
        log.setSink([&](LogLevel level, const std::string& line) {
            lines += (level == LogLevel::Error ? "error: " : "other: ") + line + "\n";
        });
        Settings settings(folder / "settings.db", log);
        const std::string read = std::to_string(settings.getInt("coins")) + " " + settings.getString("city");
        settings.setInt("coins", 1020);
        settings.flush();
        settings.flush();
        const bool readOnly = settings.saveTrouble() == SaveTrouble::ReadOnly;
        return read + (readOnly ? " read-only\n" : " writable\n") + lines;
    });
    // Restored before the checks, so the fixture can delete the folder whatever they find.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "1010 Lork read-only") << seen;
    EXPECT_NE(seen.find("error: Settings: " + (folder / "settings.db").string() + " is read-only ("),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("nothing will be saved in this session"), std::string::npos) << seen;
    // One newline ends the status line and one ends the single error line, despite two flushes.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 2) << "one line, not one per flush:\n" << seen;
    EXPECT_EQ(readBytes(folder / "settings.db"), bytes);
    // The database must be the sole entry: no log, no shared memory file and nothing set aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The crash test's writer stores, per frame, a frame counter under several kinds and one of
// kSlots keys, so every frame's transaction touches old and new rows.
constexpr int kSlots = 8;

// Each value follows from the frame number alone, so expectFrame can work out the whole state from
// one int. Frame 9 writes slot 9 % 8 = 1 and replaces what frame 1 left there.
void storeFrame(Settings& settings, int frame) {
    settings.setInt("frame", frame);
    settings.setFloat("frame_half", static_cast<float>(frame) * 0.5f);
    settings.setString("frame_text", std::to_string(frame));
    settings.setInt("slot" + std::to_string(frame % kSlots), frame);
}

void expectFrame(const Settings& settings, int frame) {
    EXPECT_EQ(settings.getFloat("frame_half"), static_cast<float>(frame) * 0.5f);
    EXPECT_EQ(settings.getString("frame_text"), std::to_string(frame));
    for (int slot = 0; slot < kSlots; ++slot) {
        // Finds the latest frame, up to this one, that wrote the slot. Frame 10, slot 3: (10 - 3)
        // % 8 = 7, so frame 3. Frame 2, slot 5: -3 % 8 is -3 in C++, adding 8 gives 5, and 2 - 5 =
        // -3 lies before the first frame, so the slot must read as absent, 0.
        const int lastFrameOfSlot = frame - ((frame - slot) % kSlots + kSlots) % kSlots;
        EXPECT_EQ(settings.getInt("slot" + std::to_string(slot)), lastFrameOfSlot >= 1 ? lastFrameOfSlot : 0)
            << "slot " << slot << " at frame " << frame;
    }
}

// Runs in the forked child: one flush per frame, each reported through the pipe once it returned.
// Never returns into the test runner: it is killed, or dies at once on a fault.
[[noreturn]] void writeFramesUntilKilled(const fs::path& file, int reportFd) noexcept {
    const Log log;
    Settings settings(file, log);
    // Goes on from the stored frame, so the rounds of the test build on one file; in a new file
    // the absent key reads 0 and counting starts at 1.
    for (int frame = settings.getInt("frame") + 1;; ++frame) {
        storeFrame(settings, frame);
        settings.flush();
        // A frame is reported after its flush has left nothing waiting, so each report is a
        // promise that the frame is stored. An int is far below the size a pipe writes in one
        // piece, so a kill cannot leave half a number.
        if (settings.hasUnflushedChanges() || ::write(reportFd, &frame, sizeof frame) != sizeof frame) {
            ::_exit(1);
        }
    }
}

// Reads one reported frame; false at the end of the reports or when none came for a long while.
bool readReport(int fd, int& frame) {
    pollfd waiting{fd, POLLIN, 0};
    // The limit of 20 seconds keeps a stuck writer from hanging the test. Once the write end is
    // closed and the pipe empty, poll still returns 1, but read gives 0 bytes and the result is
    // false.
    return ::poll(&waiting, 1, 20000) == 1 && ::read(fd, &frame, sizeof frame) == sizeof frame;
}

// Kills and reaps the child on every way out of the test.
struct ChildProcess {
    pid_t pid;
    ~ChildProcess() { killAndReap(); }
    int killAndReap() {
        int status = 0;
        // A failed fork gives -1, and kill would take -1 as every process it may signal and 0 as
        // the whole process group, so just a real child's id may pass.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // Makes a second call, such as the destructor's after an explicit one, do nothing; the
            // system may have given the id to another process by then.
            pid = 0;
        }
        return status;
    }
};

TEST_F(SettingsTest, KillingTheGameMidFrameNeverLosesAFlushedFrameNorDamagesTheFile) {
    const unsigned seed = std::random_device{}();
    // Names the seed in a failure, so the same numbers of frames can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 5; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        ChildProcess child{::fork()};
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::close(report[0]);
            writeFramesUntilKilled(databasePath(), report[1]);
        }
        ::close(report[1]);

        // The writer keeps running while the parent counts, so the kill lands at an arbitrary
        // point of some later frame.
        const int framesBeforeKill = std::uniform_int_distribution(1, 300)(random);
        int lastReported = 0;
        int reports = 0;
        while (reports < framesBeforeKill && readReport(report[0], lastReported)) {
            ++reports;
        }
        const int status = child.killAndReap();
        // Ends because the parent has closed its write end and the child is dead. lastReported is
        // then the last frame the child announced.
        while (readReport(report[0], lastReported)) { // reports still in the pipe when it died
            ++reports;
        }
        ::close(report[0]);
        // A writer whose save failed exits with code 1 instead, which this tells apart from the
        // kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        ASSERT_GE(reports, framesBeforeKill);

        // The temporary connection closes at the end of the statement, before Settings opens the
        // file.
        EXPECT_EQ(RawConnection(databasePath()).text("PRAGMA integrity_check"), "ok");
        const Settings reopened(databasePath(), m_log);
        // The child may have committed one frame more than it lived to report.
        const int stored = reopened.getInt("frame");
        // If frame 121 was committed and the kill came before its report, 120 is the last one
        // reported and 121 is stored.
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "stored " << stored << ", last reported " << lastReported;
        // Checked against the stored frame, not the reported one: whichever frame the file is at,
        // its values must all belong together.
        expectFrame(reopened, stored);
    }
    EXPECT_TRUE(m_lines.empty());
}

} // namespace
} // namespace toad
