/*
 * Reads the arguments once from left to right into a CommandLine, then checks the combinations
 * that depend on more than one flag. The first bad argument ends the parse with a message in
 * `error` and no result. Flags may come in any order, and one given twice keeps its last value.
 * Text quoted from the arguments goes through printable() before it enters a message.
 */
#include "platform/app/CommandLine.h"

#include "platform/app/InputScript.h"
#include "platform/log/Printable.h"

#include <charconv>
#include <cmath>

namespace toad {

namespace {

// The whole text must be the number: "12x" stops before `end` and fails, as do an empty text and a
// value too large for N.
template <class N> bool parseNumber(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

const char* CommandLine::usage() {
    return "usage: toad [--headless --frames N] [--dt SECONDS] [--scene NAME] [--data-dir DIR] [--seed N]\n"
           "            [--input FILE] [--screenshot FILE.png] [--dump-scene FILE.json] [--dev]\n"
           "            [--verbose] [--record FILE] [--replay FILE]\n"
           "       toad --version | --help\n"
           "  --dev      the developer's controls (the coin button) and a toad that takes no hits\n"
           "  --verbose  every line of the log on the terminal, not only warnings and errors (all of\n"
           "             them always go to toad.log in the data folder)\n"
           "  --record   each run's replay written to FILE too (for a bug report)\n"
           "  --replay   plays a replay in a window; with --headless, prints its score, distance, coins\n"
           "             and where the toad ended";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as a flag.
        // It is taken whatever it looks like: "--scene --dev" names a scene "--dev".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = printable(flag) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            c.headless = true;
        } else if (flag == "--dev") {
            c.developer = true;
        } else if (flag == "--verbose") {
            c.verbose = true;
        } else if (flag == "--help" || flag == "-h") {
            c.help = true;
        } else if (flag == "--version") {
            c.version = true;
        } else if (flag == "--frames") {
            long long n = 0;
            if (!value(v)) {
                return std::nullopt;
            }
            // 0 is accepted and still counts as given, since `frames` then holds a value.
            if (!parseNumber(v, n) || n < 0 || n > InputScript::kFrameLimit) {
                error = "--frames takes a whole number of frames from 0 to " +
                        std::to_string(InputScript::kFrameLimit) + ", not '" + printable(v) + "'";
                return std::nullopt;
            }
            c.frames = n;
        } else if (flag == "--dt") {
            if (!value(v)) {
                return std::nullopt;
            }
            float dt = 0;
            // from_chars also reads "inf" and "nan", and a NaN would pass the `dt <= 0` test,
            // hence isfinite().
            if (!parseNumber(v, dt) || !std::isfinite(dt) || dt <= 0) {
                error = "--dt takes a positive number of seconds, not '" + printable(v) + "'";
                return std::nullopt;
            }
            c.dt = dt;
            c.fixedStep = true;
        } else if (flag == "--seed") {
            if (!value(v)) {
                return std::nullopt;
            }
            // The range comes from the type of `seed`: 4294967296 overflows it, and an unsigned
            // number takes no minus sign.
            if (!parseNumber(v, c.seed)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + printable(v) + "'";
                return std::nullopt;
            }
        } else if (flag == "--scene") {
            if (!value(c.scene)) {
                return std::nullopt;
            }
        } else if (flag == "--data-dir" || flag == "--input" || flag == "--screenshot" ||
                   flag == "--dump-scene" || flag == "--record" || flag == "--replay") {
            // The assignment below ends in `dumpScene` without testing for it, so a path flag
            // added to this condition but not to that chain would overwrite the dump's path.
            if (!value(v)) {
                return std::nullopt;
            }
            // An empty path in the result means the flag was not given, so an empty value would be
            // silently ignored.
            if (v.empty()) {
                error = flag + " needs a path";
                return std::nullopt;
            }
            (flag == "--data-dir"     ? c.dataDir
             : flag == "--input"      ? c.input
             : flag == "--screenshot" ? c.screenshot
             : flag == "--record"     ? c.record
             : flag == "--replay"     ? c.replay
                                      : c.dumpScene) = v;
        } else {
            error = "unknown flag '" + printable(flag) + "'";
            return std::nullopt;
        }
    }
    // runHeadless() dereferences `frames` unchecked and relies on this. A headless replay ends
    // with its recording, so it needs no count.
    if (c.headless && !c.frames && c.replay.empty()) {
        error = "--headless needs --frames N (or --replay FILE)";
        return std::nullopt;
    }
    // A window without a frame count runs until it is closed and keeps no picture or dump.
    if (!c.frames && (!c.screenshot.empty() || !c.dumpScene.empty())) {
        error = "--screenshot and --dump-scene need --frames N: the frame they keep";
        return std::nullopt;
    }
    return c;
}

} // namespace toad
