// Counts with their noun in English and Russian.

#include "interface/Plural.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

struct CountCase {
    long long count;
    const char* russian;
    const char* english;
};

// The teens take the many form although their last digit is 1 to 4; the last two digits decide
// past a hundred too.
TEST(Plural, CoinsReadRightForEveryEnding) {
    const CountCase cases[] = {
        {0, "0 монет", "0 coins"},       {1, "1 монета", "1 coin"},       {2, "2 монеты", "2 coins"},
        {4, "4 монеты", "4 coins"},      {5, "5 монет", "5 coins"},       {11, "11 монет", "11 coins"},
        {12, "12 монет", "12 coins"},    {14, "14 монет", "14 coins"},    {21, "21 монета", "21 coins"},
        {22, "22 монеты", "22 coins"},   {25, "25 монет", "25 coins"},    {101, "101 монета", "101 coins"},
        {111, "111 монет", "111 coins"}, {112, "112 монет", "112 coins"}, {1004, "1004 монеты", "1004 coins"},
        {-1, "-1 монета", "-1 coin"},    {-12, "-12 монет", "-12 coins"}, {-23, "-23 монеты", "-23 coins"},
    };
    TestEngine t;
    for (const auto& c : cases) {
        t.settings().setInt("Language", 1);
        EXPECT_EQ(Plural::counted(t.settings(), c.count, Plural::kCoins), c.russian);
        t.settings().setInt("Language", 0);
        EXPECT_EQ(Plural::counted(t.settings(), c.count, Plural::kCoins), c.english);
    }
}

} // namespace
} // namespace toad
