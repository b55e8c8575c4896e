// The data folder keeps the last run and each route's best by score; a route's name never leads
// out of the folder.

#include "platform/replay/ReplayStore.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

// Keeps runs in a temporary folder through ReplayStore and reads them back by file name to see
// which score survived. The runs differ only in score, so a number read back tells which run the
// file holds. Route names are checked separately, on the file names made from them.
Replay run(long long score) {
    Replay r;
    r.scene = "Main";
    r.steps = {1.0f / 60.0f};
    r.result = ReplayResult{score, 10, 1, 0, 0};
    return r;
}

// A file that does not load and a replay without a result both give -1, which no run here scores.
long long keptScore(const DataFolder& folder, const Log& log, std::string_view file) {
    const auto kept = ReplayStore::load(folder, log, file);
    return kept && kept->result ? kept->result->score : -1;
}

TEST(ReplayStore, TheLastRunIsAlwaysKeptAndARoutesBestOnlyWhenItScoresHigher) {
    testing::TempFolder dir;
    DataFolder folder(dir.path());
    Log log;
    const std::string best = ReplayStore::bestRunFile("Da-Lork");
    ReplayStore::keep(folder, log, run(40), "Da-Lork");
    ReplayStore::keep(folder, log, run(25), "Da-Lork");
    EXPECT_EQ(keptScore(folder, log, ReplayStore::kLastRun), 25);
    EXPECT_EQ(keptScore(folder, log, best), 40) << "a lower score leaves the best";
    ReplayStore::keep(folder, log, run(41), "Da-Lork");
    EXPECT_EQ(keptScore(folder, log, best), 41) << "beating it replaces it";
    EXPECT_EQ(keptScore(folder, log, ReplayStore::bestRunFile("Lork-Da")), -1) << "each route its own";
}

TEST(ReplayStore, ARoutesNameStaysInsideTheFolder) {
    for (const std::string route : {"../../etc/passwd", "Big Floppa-Zing", "a/b\\c", "Да-Лорк"}) {
        const std::string file = ReplayStore::bestRunFile(route);
        EXPECT_EQ(file.find_first_of("/\\ "), std::string::npos) << file;
        EXPECT_EQ(file.find(".."), std::string::npos) << file;
    }
    // Names that differ only in punctuation must not end up in one file, or two routes would
    // overwrite each other's best.
    EXPECT_NE(ReplayStore::bestRunFile("a-b"), ReplayStore::bestRunFile("a_b"));
}

} // namespace
} // namespace toad
