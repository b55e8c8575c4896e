// The toad executable and its scene checker over files and stored values put into the data folder
// or a scene by hand or by another program: nothing leaves the folder, mixes lists up, aborts or
// writes raw control bytes to the terminal.

#include "delivery/ItemsListUtility.h"
#include "platform/log/Log.h"
#include "state/SettingsKeys.h"
#include "tests/support/Cargo.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace toad {
namespace {

namespace fs = std::filesystem;
using testing::describedCargo;
using testing::runProgram;
using testing::runToad;
using testing::storedInt;
using testing::taskCargo;
using testing::TempFolder;
using testing::TestEngine;

// Tests here write files under a fresh temp folder, run the real executable as a separate process,
// then judge it by its exit code, its output and what it left on disk. Scripts and decoy files sit
// beside `data`, so they never count as the game's own files.
class HostileDataPlaythrough : public ::testing::Test {
  protected:
    fs::path data() const { return dir.path() / "data"; }

    // The data folder as another program left it: these lists and stored strings.
    void prepare(const std::vector<std::pair<std::string, ItemList>>& lists,
                 const std::vector<std::pair<std::string, std::string>>& strings = {}, int maxWeight = 25) {
        // Settings and lists go through the game's own code, so the files are in its real format.
        // This engine is gone when the function returns, before any run opens the same folder.
        TestEngine seeding(1, data());
        for (const auto& [name, items] : lists) {
            // A failed assertion leaves only this function; the calling test goes on.
            ASSERT_TRUE(ItemsListUtility::saveListObj(seeding.engine().dataFolder(), seeding.engine().log(),
                                                      items, name));
        }
        for (const auto& [key, value] : strings) {
            seeding.settings().setString(key, value);
        }
        keys::maxWeight.set(seeding.settings(), maxWeight);
    }
    // Plays the cargo screen with these input lines.
    testing::GameRun playCargo(const std::string& input) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the program reads it. Taps must fall within the 20 frames.
        std::ofstream(dir.path() / "input.txt") << input;
        return runToad({"--headless", "--frames", "20", "--scene", "Cargo", "--data-dir", data().string(),
                        "--input", (dir.path() / "input.txt").string()});
    }
    ItemList saved(const std::string& name) {
        const Log quiet;
        // The load status is dropped: callers see just the items, so tests compare sizes with what
        // they put in.
        return ItemsListUtility::loadList(DataFolder(data()), quiet, name).list;
    }
    std::vector<std::string> listFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(data())) {
            const std::string name = entry.path().filename().string();
            // Matches `.save` anywhere in the name, so a leftover such as `Da.save.old` would show
            // up too and fail an exact comparison.
            if (name.find(".save") != std::string::npos) {
                files.push_back(name);
            }
        }
        // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
        std::sort(files.begin(), files.end());
        return files;
    }

    TempFolder dir;
};

TEST_F(HostileDataPlaythrough, AStoredCityOfNoListAndAnItemFromNowhereKeepTheListsApartAndTheTerminalClean) {
    const Item water = taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork");
    // A hex escape in C++ takes every hex digit that follows. Here `[` ends it, so the text holds
    // one escape byte and then `[2J`; a letter from a to f in that place would be swallowed.
    const Item map = taskCargo("Old map", 2, "Zing\x1b[2J", "Da", "Letter to Zing");
    prepare({{"ZhabkaItems", {water, map}}, {"Da", {describedCargo("Melon", 8)}}},
            {{"CurrentCity", "ZhabkaItems\x1b]0;owned\x07"}});
    const auto run = playCargo("5 tap Unload:Cactus water#0\n8 tap Unload:Old map#0\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(saved("ZhabkaItems").empty()) << "each item left the cargo once";
    // The Melon already there plus the two unloaded items make 3.
    ASSERT_EQ(saved("Da").size(), 3u) << "both went to the city standing in";
    // A stored city name used as a file name would add a third entry here.
    EXPECT_EQ(listFiles(), (std::vector<std::string>{"Da.save", "ZhabkaItems.save"}));
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x07'), std::string::npos) << run.output;
    // The doubled backslashes look for the printable text `\x1b`, four characters, where the
    // stored value has one control byte.
    EXPECT_NE(
        run.output.find("CurrentCity holds \"ZhabkaItems\\x1b]0;owned\\x07\", which is no city of the world"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Zing\\x1b[2J_tasks.save is missing"), std::string::npos) << run.output;
}

TEST_F(HostileDataPlaythrough, CargoOfTheLargestWeightsShowsItsTrueLoadAndTakesNoMore) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The two weights add up to 4294967294, more than an int holds. Wrapped to 32 bits that is -2,
    // which is under the limit of 25 and would let the Melon in.
    prepare({{"ZhabkaItems", {describedCargo("Crate", kMax), describedCargo("Crate", kMax)}},
             {"Da", {describedCargo("Melon", 8)}}},
            {{"CurrentCity", "Da"}});
    const auto run = playCargo("5 tap Load:Melon#0\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(saved("ZhabkaItems").size(), 2u);
    EXPECT_EQ(saved("Da").size(), 1u);
    // The stored load stops at the largest int instead of wrapping.
    EXPECT_EQ(storedInt(data() / "settings.db", "current_weight"), kMax);
}

TEST_F(HostileDataPlaythrough, AFeedingOfAToadAtTheLargestExperienceKeepsItThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    {
        // The inner scope ends this engine before the executable starts on the same folder.
        TestEngine seeding(1, data());
        keys::hp.set(seeding.settings(), kMax);
    }
    std::ofstream(dir.path() / "input.txt") << "10 tap FeedButton\n";
    const auto run = runToad({"--headless", "--frames", "30", "--data-dir", data().string(), "--input",
                              (dir.path() / "input.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Without this check the test would pass when the tap did nothing, since hp would then be
    // unchanged as well.
    EXPECT_NE(testing::storedString(data() / "settings.db", "last_feed"), "10/10/0010 00:00:00")
        << "it was fed";
    EXPECT_EQ(storedInt(data() / "settings.db", "hp"), kMax);
}

TEST_F(HostileDataPlaythrough, StoredRowsTheGameCannotReadAreSkippedAndTheCoinsStay) {
    // SQLite creates a missing database file but not its folder, and `prepare` has not run here.
    fs::create_directories(data());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data() / "settings.db").c_str(), &db), SQLITE_OK);
        // The `value` column has no declared type, so SQLite keeps the text 'lots' as text even in
        // a row marked int. The level is the largest 64-bit integer: valid for SQLite, too large
        // for a 32-bit int. Only Coins_0 is expected to be read.
        const char* sql = "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                          "INSERT INTO settings VALUES ('Coins_0', 'int', 250), ('hp', 'int', 'lots'),"
                          "('level', 'int', 9223372036854775807), ('SL', 'bool', 1);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const auto run = runToad({"--headless", "--frames", "10", "--data-dir", data().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(storedInt(data() / "settings.db", "Coins_0"), 250);
    // Three unreadable rows must not cause the whole database to be put aside, which would take
    // the coins with it.
    EXPECT_FALSE(fs::exists(data() / "settings.db.damaged-1"));
    for (const char* key : {"hp", "level", "SL"}) {
        EXPECT_NE(run.output.find("Settings: skipped \"" + std::string(key) + "\""), std::string::npos)
            << key << "\n"
            << run.output;
    }
}

TEST_F(HostileDataPlaythrough, PipesAndLinksInTheFolderNeitherHoldTheGameNorAreWrittenThrough) {
    prepare({{"Da", {describedCargo("Melon", 8)}}}, {{"CurrentCity", "Da"}});
    const fs::path outside = dir.path() / "outside";
    std::ofstream(outside) << "another program's file\n";
    // A hard link cannot be made over an existing name, so the seeded database has to go first.
    fs::remove(data() / "settings.db");
    for (const char* pipe : {"ZhabkaItems.save", "Lork_tasks.save"}) {
        // Opening a pipe for reading normally blocks until some writer opens it, so a game that
        // simply opened these lists would hang.
        ASSERT_EQ(::mkfifo((data() / pipe).c_str(), 0644), 0);
    }
    fs::create_symlink(outside, data() / "analytics.jsonl");
    fs::create_symlink(outside, data() / "toad.log");
    // Unlike a symbolic link, a hard link looks like a regular file; only its link count, above 1,
    // gives it away. Both names must be on one file system, which the shared temp folder provides.
    fs::create_hard_link(outside, data() / "settings.db");
    const auto run = playCargo("5 tap Load:Melon#0\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Three names in the folder lead to this one file, so a write through the log, the analytics
    // or the settings would show here.
    EXPECT_EQ(testing::readText(outside), "another program's file\n");
    for (const char* pipe : {"ZhabkaItems.save", "Lork_tasks.save"}) {
        // Still a pipe, so the game did not replace it with a regular file either.
        EXPECT_TRUE(fs::is_fifo(data() / pipe)) << pipe;
    }
    EXPECT_TRUE(fs::is_symlink(data() / "analytics.jsonl"));
    for (const std::string named : {"ZhabkaItems.save is not a regular file", "settings.db has another name",
                                    "toad.log is a symbolic link"}) {
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    }

    // The lock file as a second name of a file outside: the game refuses the folder.
    fs::remove(data() / "toad.lock");
    // The earlier run may have left a lock file, hence the removal above; removing a missing file
    // is no error.
    fs::create_hard_link(outside, data() / "toad.lock");
    const auto locked = playCargo("");
    EXPECT_EQ(locked.exitCode, 2) << locked.output;
    EXPECT_NE(locked.output.find("toad.lock has another name (a hard link) elsewhere"), std::string::npos)
        << locked.output;
    EXPECT_EQ(testing::readText(outside), "another program's file\n");
}

TEST_F(HostileDataPlaythrough, TheSceneCheckerNamesAValueOfTheWrongJsonTypeInsteadOfAborting) {
    const fs::path scenes = dir.path() / "scenes";
    fs::create_directories(scenes);
    // 124 bytes: an event whose "component" is an object.
    std::ofstream(scenes / "Bad.json")
        << R"({"objects":[{"id":"a","components":[{"type":"EventsDude","fields":)"
        << R"({"onStart":[{"target":"@a","op":"x","component":{}}]}}]}]})";
    // SDL's dummy drivers need neither a display nor a sound device.
    const auto run = runProgram("toad-scenecheck", {scenes.string()}, {},
                                {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"});
    // Exit code 1 is the checker's own report of faults; an abort would end it by a signal
    // instead.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Bad.json: object 'a' field 'EventsDude.onStart'[0].component: expected a "
                              "component type name, got {}"),
              std::string::npos)
        << run.output;
    // One wrong value counts as one fault, with no follow-on errors.
    EXPECT_NE(run.output.find("1 scene files, 1 faults"), std::string::npos) << run.output;
}

} // namespace
} // namespace toad
