/*
 * Converts a recorded run to line-based text and back. write() puts out the header lines,
 * settings, steps and events, and sealed() closes them with a frame count and a checksum. parse()
 * checks that seal first, then reads line by line, hands the events to InputScript and finally
 * compares the parts with each other. Writing and reading helpers form pairs, oneLine() with
 * fromOneLine() and stepText() with readSteps(), so a change to one needs the same change in the
 * other.
 */
#include "platform/replay/Replay.h"

#include "platform/log/Printable.h"
#include "platform/replay/Fingerprint.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace toad {

namespace {

constexpr double kStepUnit = 1e-4; // seconds in one unit of the steps line

// The shortest decimal text that reads back to the same float.
std::string shortFloat(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so the loop ends with an
    // exact text at the latest there.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

// A step in units when it is a whole number of them (a window's frames), else in seconds.
std::string stepText(float step) {
    const double units = std::round(static_cast<double>(step) / kStepUnit);
    // Units are used only if reading them back gives the identical float. 0.0167f is 167 units and
    // is written "167"; 1/60 also rounds to 167 but is a different float, so it is written
    // "0.016666668".
    if (units >= 1 && units < 1e6 && quantizedStep(units * kStepUnit) == step) {
        return std::to_string(static_cast<long long>(units));
    }
    std::string seconds = shortFloat(step);
    // readSteps() tells seconds from units by a '.' or an 'e'. A step of 0 would come out as "0"
    // and be refused as units, so it is written "0.0".
    if (seconds.find_first_of(".e") == std::string::npos) {
        seconds += ".0";
    }
    return seconds;
}

// Equal neighbouring steps are joined into one word with a count: three steps of 0.0167 and one of
// 0.02 give "steps 167*3 200". Equality is exact, so no step is altered by the joining.
std::string stepsLine(const std::vector<float>& steps) {
    std::string line = "steps";
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t run = 1;
        while (i + run < steps.size() && steps[i + run] == steps[i]) {
            ++run;
        }
        line += ' ' + stepText(steps[i]);
        if (run > 1) {
            line += '*' + std::to_string(run);
        }
        i += run;
    }
    return line;
}

const char* kindLetter(RecordedSetting::Kind kind) {
    switch (kind) {
    case RecordedSetting::Kind::Int:
        return "i";
    case RecordedSetting::Kind::Float:
        return "f";
    case RecordedSetting::Kind::String:
        return "s";
    }
    return "i";
}

// Text kept on one line: a line break or a control byte in a stored string would end the line
// early, so they are written as \xNN and read back; so is a space in a key, which ends the key.
std::string oneLine(std::string_view text, bool oneWord = false) {
    std::string out;
    for (const unsigned char c : text) {
        // The backslash is escaped as well, or a stored text that happens to contain "\x41" would
        // be read back as "A". Bytes from 0x80 up pass unchanged, which leaves UTF-8 readable.
        if (c < 0x20 || c == 0x7f || c == '\\' || (oneWord && c == ' ')) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes oneLine(), for keys and values alike. A backslash must be followed by 'x' and exactly two
// hexadecimal digits; anything else gives no value, and parse() refuses the line.
std::optional<std::string> fromOneLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // The length is tested first, so the four characters of the escape are known to exist
        // before they are read. The end pointer must be past both digits, which refuses "\x4g".
        if (i + 3 >= text.size() || text[i + 1] != 'x' ||
            std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16).ptr != text.data() + i + 4) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        // Skips 'x' and the two digits; the loop's own step moves past the backslash.
        i += 3;
    }
    return out;
}

// Succeeds only when the entire text is one number that fits the type: "", "12x", " 12" and "+12"
// all fail. `out` may have been changed even on failure, as "12x" leaves 12 in it, so callers must
// go by the result.
template <typename Number> bool readNumber(std::string_view text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads the steps line's words into one step per frame.
bool readSteps(std::istringstream& words, std::vector<float>& steps, std::string& fault) {
    constexpr std::size_t kMostFrames = static_cast<std::size_t>(InputScript::kFrameLimit);
    std::string word;
    while (words >> word) {
        // "167*3" splits into the value "167" and the count 3. Without a star, substr takes the
        // whole word and the count stays 1.
        const auto star = word.find('*');
        const std::string value = word.substr(0, star);
        long long count = 1;
        if (star != std::string::npos &&
            (!readNumber(std::string_view(word).substr(star + 1), count) || count < 1)) {
            fault = "a step's count must be a whole number from 1, not '" + printable(word) + "'";
            return false;
        }
        float step = 0;
        if (value.find_first_of(".e") != std::string::npos) {
            if (!readNumber(value, step)) {
                // -1 marks an unreadable step, so that the range test below reports it along with
                // those out of range.
                step = -1;
            }
        } else if (long long units = 0; readNumber(value, units) && units >= 1 && units < 1000000) {
            step = quantizedStep(static_cast<double>(units) * kStepUnit);
        } else {
            step = -1;
        }
        // Units up to 999999 get this far, but 10000 of them make a full second, so "10000" is
        // refused here. The test is negated so that a NaN fails it too.
        if (!(step >= 0 && step < 1)) {
            fault = "a step must be a time from 0 to below 1 second, not '" + printable(word) + "'";
            return false;
        }
        // Tested before the insertion, so a short word with a huge count can't make the vector
        // grow past the limit.
        if (steps.size() + static_cast<std::size_t>(count) > kMostFrames) {
            fault = "more frames than a recording may hold";
            return false;
        }
        steps.insert(steps.end(), static_cast<std::size_t>(count), step);
    }
    return true;
}

} // namespace

// Numbers are kept as text that storedValue() turns back into the same value. A float takes the
// shortest exact form, and a string is kept raw, since write() does the escaping.
RecordedSetting recordedSetting(std::string key, const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return {std::move(key), RecordedSetting::Kind::Int, std::to_string(*i)};
    }
    if (const float* f = std::get_if<float>(&value)) {
        return {std::move(key), RecordedSetting::Kind::Float, shortFloat(*f)};
    }
    return {std::move(key), RecordedSetting::Kind::String, std::get<std::string>(value)};
}

// parse() checks a setting's kind and escapes but not whether its value is a number, so a value
// such as "12x" for an Int is found only here and gives nothing.
std::optional<std::variant<int, float, std::string>> storedValue(const RecordedSetting& setting) {
    switch (setting.kind) {
    case RecordedSetting::Kind::Int:
        if (int i = 0; readNumber(setting.value, i)) {
            return i;
        }
        return std::nullopt;
    case RecordedSetting::Kind::Float:
        if (float f = 0; readNumber(setting.value, f)) {
            return f;
        }
        return std::nullopt;
    case RecordedSetting::Kind::String:
        return setting.value;
    }
    return std::nullopt;
}

// Rounds to the nearest ten-thousandth of a second: 0.01668 is 166.8 units, so 167, and gives
// 0.0167f. stepText() and readSteps() both go through this function, so the same count of units
// always yields the same float, bit for bit.
float quantizedStep(double seconds) {
    const double units = std::round(seconds / kStepUnit);
    return static_cast<float>(units) / 10000.0f;
}

// The body must end with a newline, because parse() looks for the end line by "\nend " and counts
// that newline in the checksum. The frame count itself is not part of the hashed bytes.
std::string Replay::sealed(std::string body, std::size_t frames) {
    return body + "end " + std::to_string(frames) + " " + hexDigits(fnv1a(body)) + "\n";
}

std::string Replay::write() const {
    std::string text = "toad-replay " + std::to_string(kFormat) + "\n";
    text += "game " + oneLine(gameVersion) + " " + oneLine(contentFingerprint) + "\n";
    text += "scene " + oneLine(scene) + "\n";
    text += "random " + std::to_string(atLoad.seed) + " " + std::to_string(atLoad.draws) + " " +
            std::to_string(afterCreation.draws) + "\n";
    text += "clock " + std::to_string(clockTicks) + "\n";
    text += "label " + oneLine(label) + "\n";
    text += "ride " + oneLine(ride) + "\n";
    if (developer) {
        text += "developer\n";
    }
    // Only the key has its spaces escaped, as it ends at the first space. "best score" becomes
    // "best\x20score", while the value runs to the end of the line and keeps its spaces.
    for (const RecordedSetting& s : settings) {
        text += std::string("set ") + kindLetter(s.kind) + " " + oneLine(s.key, true) + " " +
                oneLine(s.value) + "\n";
    }
    text += "start " + std::to_string(start) + " " + std::to_string(atStart.seed) + " " +
            std::to_string(atStart.draws) + "\n";
    text += stepsLine(steps) + "\n";
    if (result) {
        text += "result " + std::to_string(result->score) + " " + std::to_string(result->distance) + " " +
                std::to_string(result->coins) + " " + shortFloat(result->x) + " " + shortFloat(result->y) +
                "\n";
    }
    text += "events\n";
    for (const InputEvent& e : events) {
        text += InputScript::line(e) + "\n";
    }
    return sealed(std::move(text), steps.size());
}

std::optional<Replay> Replay::parse(const std::string& text, const std::string& fileLabel,
                                    std::string& error) {
    const auto fail = [&](int line, const std::string& fault) {
        error = fileLabel + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + fault;
        return std::nullopt;
    };
    // The end line first: a file cut short or changed is refused before anything in it is trusted.
    const std::size_t endAt = text.rfind("\nend ");
    if (endAt == std::string::npos || text.empty() || text.back() != '\n') {
        return fail(0, "not a whole replay: its end line is missing (cut short?)");
    }
    // Up to and including the newline before "end", the same bytes that sealed() hashed. The 5
    // skipped below are that newline and "end ".
    const std::string body = text.substr(0, endAt + 1);
    std::istringstream endWords(text.substr(endAt + 5));
    std::size_t frames = 0;
    std::string sum, rest;
    endWords >> frames >> sum >> rest;
    if (sum != hexDigits(fnv1a(body)) || !rest.empty()) {
        return fail(0, "its checksum does not match: the file was changed or damaged after it was written");
    }

    Replay replay;
    std::istringstream lines(body);
    std::string line;
    int number = 0;
    bool inEvents = false;
    std::string events;
    int eventsFrom = 0;
    while (std::getline(lines, line)) {
        ++number;
        // From here on lines are only gathered, so an event line is never mistaken for a header
        // line.
        if (inEvents) {
            events += line + "\n";
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        std::string value;
        // The rest of the line after the first word and the blanks behind it; empty when the word
        // stands alone.
        std::getline(words >> std::ws, value);
        // The format is settled before any other line is read, so a replay of another format is
        // named as such instead of failing on a line this parser doesn't know.
        if (number == 1) {
            int format = 0;
            if (word != "toad-replay" || !readNumber(value, format)) {
                return fail(number, "not a replay of this game (it must start with 'toad-replay')");
            }
            if (format != kFormat) {
                return fail(number, "a replay of format " + printable(value) +
                                        ", which this version (format " + std::to_string(kFormat) +
                                        ") does not play");
            }
            continue;
        }
        const auto unescaped = fromOneLine(value);
        if (!unescaped) {
            return fail(number, "a bad escape in '" + printable(line) + "'");
        }
        if (word == "game") {
            // Split at the first space; without one the whole value is the version and the
            // fingerprint is empty.
            const auto space = unescaped->find(' ');
            replay.gameVersion = unescaped->substr(0, space);
            replay.contentFingerprint = space == std::string::npos ? "" : unescaped->substr(space + 1);
        } else if (word == "scene") {
            replay.scene = *unescaped;
        } else if (word == "random") {
            std::istringstream numbers(value);
            std::string seed, before, after, extra;
            numbers >> seed >> before >> after >> extra;
            // One seed serves both states, and the draws can only have grown in between: "random 7
            // 3 12" means seed 7 with 3 draws at load and 12 after creation, while "random 7 12 3"
            // is refused.
            if (!readNumber(seed, replay.atLoad.seed) || !readNumber(before, replay.atLoad.draws) ||
                !readNumber(after, replay.afterCreation.draws) || !extra.empty() ||
                replay.afterCreation.draws < replay.atLoad.draws) {
                return fail(number, "expected 'random SEED DRAWS DRAWS', got '" + printable(line) + "'");
            }
            replay.afterCreation.seed = replay.atLoad.seed;
        } else if (word == "clock") {
            if (!readNumber(value, replay.clockTicks) || replay.clockTicks < 0) {
                return fail(number, "the clock must be a whole number, not '" + printable(value) + "'");
            }
        } else if (word == "label") {
            replay.label = *unescaped;
        } else if (word == "ride") {
            replay.ride = *unescaped;
        } else if (word == "set") {
            // Split from the raw line, not from the unescaped value: a key's "\x20" must still be
            // one word here and become a space only afterwards.
            std::istringstream parts(line);
            std::string set, kind, key;
            parts >> set >> kind >> key;
            std::string stored;
            // Skips just the one space after the key, so spaces that begin the stored value are
            // kept. An empty value is allowed; an empty key is not.
            std::getline(parts.ignore(1), stored);
            const auto storedValue = fromOneLine(stored);
            const auto storedKey = fromOneLine(key);
            const bool known = kind == "i" || kind == "f" || kind == "s";
            if (!known || !storedKey || storedKey->empty() || !storedValue) {
                return fail(number, "expected 'set i|f|s KEY VALUE', got '" + printable(line) + "'");
            }
            replay.settings.push_back({*storedKey,
                                       kind == "i"   ? RecordedSetting::Kind::Int
                                       : kind == "f" ? RecordedSetting::Kind::Float
                                                     : RecordedSetting::Kind::String,
                                       *storedValue});
        } else if (word == "start") {
            std::istringstream numbers(value);
            std::string frame, seed, draws, extra;
            numbers >> frame >> seed >> draws >> extra;
            if (!readNumber(frame, replay.start) || replay.start < 0 ||
                !readNumber(seed, replay.atStart.seed) || !readNumber(draws, replay.atStart.draws) ||
                !extra.empty()) {
                return fail(number, "expected 'start FRAME SEED DRAWS', got '" + printable(line) + "'");
            }
        } else if (word == "steps") {
            std::istringstream stepWords(value);
            std::string fault;
            if (!readSteps(stepWords, replay.steps, fault)) {
                return fail(number, fault);
            }
        } else if (word == "result") {
            std::istringstream numbers(value);
            ReplayResult result;
            std::string extra;
            std::string x, y;
            // x and y are taken as words and given to readNumber(), which wants each to be a
            // number to its last character. The second read must fail, as a sixth word is refused.
            if (!(numbers >> result.score >> result.distance >> result.coins >> x >> y) ||
                (numbers >> extra) || !readNumber(x, result.x) || !readNumber(y, result.y)) {
                return fail(number,
                            "expected 'result SCORE DISTANCE COINS X Y', got '" + printable(line) + "'");
            }
            // Set only by this line, so a replay without one has no result.
            replay.result = result;
        } else if (word == "developer" && value.empty()) {
            replay.developer = true;
        } else if (word == "events" && value.empty()) {
            inEvents = true;
            eventsFrom = number;
        } else {
            return fail(number, "unknown line '" + printable(line) + "'");
        }
    }
    if (!inEvents) {
        return fail(0, "its events are missing");
    }
    if (replay.scene.empty()) {
        return fail(0, "it names no scene");
    }
    // A start equal to the number of steps is accepted: with 3 steps, 3 passes and 4 fails.
    if (replay.start > static_cast<long long>(replay.steps.size())) {
        return fail(0, "its run starts at frame " + std::to_string(replay.start) + ", after its last");
    }
    // The checksum doesn't cover the end line's count, so it is compared with the steps read.
    if (frames != replay.steps.size()) {
        return fail(0, "its end line counts " + std::to_string(frames) + " frames, its steps " +
                           std::to_string(replay.steps.size()));
    }
    // The events are the input-file format; lines are counted from the file's own.
    auto script = InputScript::parse(std::string(static_cast<std::size_t>(eventsFrom), '\n') + events,
                                     fileLabel, error);
    // `error` was passed to the script's parser, so no message is put together here.
    if (!script) {
        return std::nullopt;
    }
    replay.events = script->events();
    for (const InputEvent& e : replay.events) {
        // An event may lie one frame past the last step: with 3 steps, frame 3 is accepted and
        // frame 4 refused.
        if (static_cast<std::size_t>(e.frame) >= replay.steps.size() + 1) {
            return fail(0, "an event at frame " + std::to_string(e.frame) +
                               ", after the recording's last frame");
        }
    }
    return replay;
}

} // namespace toad
