#include "platform/lists/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

// The check takes ASCII eight bytes at a time and runs of two-byte sequences four bytes at a time:
// each case puts its fault, or its good sequence, at the edges of those steps.
TEST(Utf8, ChecksSequencesWhereverTheyFallInTheText) {
    const std::string cyrillic = "\xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD0\xBE"; // быстро
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "Bring the goods of task 12 to the mill", true},
        {"two-byte run after ASCII", "goods of task " + cyrillic, true},
        {"odd two-byte run then ASCII", "\xD0\xB1\xD1\x8B\xD1\x81!", true},
        {"three-byte dash between runs", cyrillic + " \xE2\x80\x94 " + cyrillic, true},
        {"four-byte sequence after a run", cyrillic + "\xF0\x9F\x90\xB8", true},
        {"lowest and highest two-byte leads", "\xC2\x80\xDF\xBF\xC2\x80\xDF\xBF", true},
        {"overlong lead C0 inside a run", "\xD0\xB1\xD1\x8B\xC0\x80\xD1\x81", false},
        {"overlong lead C1 as the run's third pair", "\xD0\xB1\xD1\x8B\xD1\x81\xC1\xBF\xD1\x82", false},
        {"ASCII where a continuation belongs in a run", "\xD0\xB1\xD1\x8B\xD1\x41\xD1\x82", false},
        {"run cut at the end", cyrillic + "\xD1", false},
        {"non-ASCII byte at the end of an ASCII word", "abcdefg\x80", false},
        {"continuation without a lead after ASCII", "abcdefghij\xBFxyz", false},
        {"surrogate after a run", cyrillic + "\xED\xA0\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.name;
    }
}

} // namespace
} // namespace toad
