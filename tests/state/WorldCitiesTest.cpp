// The stored route read against the world's cities, and the map that shows them.

#include "state/WorldCities.h"
#include "delivery/City.h"
#include "platform/log/Printable.h"
#include "state/SettingsKeys.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace toad {
namespace {

using testing::TestEngine;

TEST(WorldCities, AStoredNameThatIsNoCityReadsAsTheNewPlayersRouteAndIsLoggedWithItsValue) {
    struct Case {
        // Absent and empty are kept apart: both read as the default route, but only the empty one
        // is logged.
        std::optional<std::string> stored; // nothing: the key is absent
        std::string current, target;
        bool logged;
    };
    // Names must match exactly, letter case and length included. The last case passes its length
    // of 3 because a plain literal would end at the zero byte and read as the valid "Da".
    const Case cases[] = {
        {"Zing", "Zing", "Zing", false},
        {"Big Floppa", "Big Floppa", "Big Floppa", false},
        {std::nullopt, "Da", "Lork", false},
        {"Lork_tasks", "Da", "Lork", true},
        {"ZhabkaItems", "Da", "Lork", true},
        {"Atlantis", "Da", "Lork", true},
        {"", "Da", "Lork", true},
        {"zing", "Da", "Lork", true},
        {"Da\x1b[2J", "Da", "Lork", true},
        {std::string("Da\0", 3), "Da", "Lork", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.stored.value_or("(absent)")));
        // A new engine for each case, so that the absent case finds no key left by an earlier one.
        TestEngine t;
        if (c.stored) {
            keys::currentCity.set(t.settings(), *c.stored);
            keys::targetCity.set(t.settings(), *c.stored);
        }
        EXPECT_EQ(WorldCities::current(t.settings(), t.engine().log()), c.current);
        EXPECT_EQ(WorldCities::target(t.settings(), t.engine().log()), c.target);
        // An absent key borrows the empty value's message here, which must then not be in the log.
        const std::string shown = printable(c.stored.value_or(""));
        EXPECT_EQ(t.logged("CurrentCity holds \"" + shown +
                           "\", which is no city of the world; Da stands in for it"),
                  c.logged);
        EXPECT_EQ(t.logged("TargetCity holds \"" + shown +
                           "\", which is no city of the world; Lork stands in for it"),
                  c.logged);
        // Emptied so that the lines checked below can come only from the call without a log, which
        // falls back to the same city silently.
        t.clearLog();
        EXPECT_EQ(WorldCities::current(t.settings()), c.current);
        EXPECT_TRUE(t.logLines().empty());
    }
}

TEST(WorldCities, AreTheCitiesOfTheMap) {
    TestEngine t;
    t.loadScene("Map");
    std::vector<std::string> onTheMap;
    for (const City* city : t.scene().componentsOf<City>(true)) {
        onTheMap.push_back(city->cityName());
    }
    std::vector<std::string> known(WorldCities::kNames.begin(), WorldCities::kNames.end());
    // Order does not matter, but the whole lists are compared, so a missing, extra or repeated
    // city on either side fails.
    std::sort(onTheMap.begin(), onTheMap.end());
    std::sort(known.begin(), known.end());
    EXPECT_EQ(onTheMap, known);
}

} // namespace
} // namespace toad
