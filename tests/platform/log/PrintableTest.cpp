/*
 * Checks that text from outside cannot steer the terminal a log is shown on: control characters
 * and bytes that are not valid UTF-8 come out as \x escapes, while readable text, Cyrillic and
 * emoji included, passes unchanged. The first test calls printable() directly; the second sends
 * lines through Log and looks at what its sink receives.
 */
#include "platform/log/Printable.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsPrintableText) {
    struct Case {
        std::string text, shown;
    };
    // The literal after \xc2\x9b is split because a hex escape would swallow the digits 31 that
    // follow it.
    const Case cases[] = {
        {"PlayButton", "PlayButton"},
        {"Кнопка «Играть»", "Кнопка «Играть»"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"tab\tnew\nline\r\x7f", "tab\\x09new\\x0aline\\x0d\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                   // CSI as a UTF-8 C1 control
        {"\xff\xfe", "\\xff\\xfe"},          // not UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a lone surrogate
        {"cut \xd0", "cut \\xd0"},           // a character cut off at the end
        {"\xf0\x9f\x90\xb8 toad", "\xf0\x9f\x90\xb8 toad"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown);
        EXPECT_EQ(printable(c.shown), c.shown) << "escaping twice changes nothing";
    }
}

TEST(Log, EveryLineIsWrittenPrintableAndOnlyAnEntryOfLinesBreaksThem) {
    Log log;
    std::vector<std::string> written;
    log.setSink([&](LogLevel, const std::string& line) { written.push_back(line); });
    log.info("city \x1b[31mDa\nForged line");
    // The length is given because a string built from the bare literal would stop before the zero
    // byte.
    log.warning(std::string("nul\0", 4));
    log.infoLines({"Trader: ", "    \x1b]0;title\x07", "    two\nlines"});
    EXPECT_EQ(written, (std::vector<std::string>{"city \\x1b[31mDa\\x0aForged line", "nul\\x00",
                                                 "Trader: \n    \\x1b]0;title\\x07\n    two\\x0alines\n"}));
}

} // namespace
} // namespace toad
