/*
 * Turns a text script of timed input, one event per line, into a list of InputEvents sorted by
 * frame, and writes single events back out in the same notation. `load` reads a file and hands its
 * text to `parse`, which checks each line in turn and gives up at the first bad one with a message
 * naming the file and line. `eventsAt` then looks up one frame's events by binary search, so it
 * depends on the sort that ends `parse`. `line` is the reverse direction, and shares the
 * controller prefix with the parser.
 */
#include "platform/app/InputScript.h"

#include "platform/files/DataFolder.h"
#include "platform/input/Input.h"
#include "platform/log/Printable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace toad {

namespace {

// Moves the name's last word into `place` when it reads as a number ("Volume 0.3").
void splitClosingNumber(std::string& name, std::string& place) {
    // A single word has no space before it, so "press 0.3" names a control called "0.3" and leaves
    // the place empty.
    const auto space = name.find_last_of(" \t");
    if (space == std::string::npos) {
        return;
    }
    const std::string last = name.substr(space + 1);
    double number = 0;
    const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), number);
    // The number must use up the whole word: "3rd" stops at "r" and stays part of the name.
    if (ec != std::errc() || end != last.data() + last.size()) {
        return;
    }
    place = last;
    // Cuts the blanks before the number as well: "Volume 0.3" has its last space at 6 and its last
    // letter at 5, so erasing from 6 leaves "Volume".
    name.erase(name.find_last_not_of(" \t", space) + 1);
}

constexpr std::string_view kPadPrefix = "pad:";

// Sets only the frame and kind; the caller fills in whichever of key, pad, step or target and
// place that kind uses.
InputEvent event(long long frame, InputEvent::Kind kind) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

InputEvent control(long long frame, InputEvent::Kind kind, const std::string& target, float at) {
    InputEvent e = event(frame, kind);
    e.target = target;
    e.at = at;
    return e;
}

} // namespace

// On failure returns nullopt with `error` set, and the events gathered so far are dropped. Text
// with no event lines gives an empty script, not an error.
std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& fileLabel,
                                              std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Files with Windows line endings leave a '\r' that getline keeps; it would otherwise end
        // up in messages and in names.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string frameText, verb, subject, place, extra;
        words >> frameText;
        // Blank lines and comments are skipped here but still counted, so the numbers in messages
        // match the file.
        if (frameText.empty() || frameText[0] == '#') {
            continue;
        }
        words >> verb;
        // A control's name may hold spaces ("Load:Cactus water#0") and end in a number ("Toad
        // Figure 0"): it is the rest of the line, less, for a press, a closing number, which is
        // where across the control the press lands. So may a key's ("Left Shift").
        const bool placed = verb == "press" || verb == "tap";
        const bool namesControl = placed || verb == "release" || verb == "cancel";
        const bool namesKey = verb == "down" || verb == "up" || verb == "swallow";
        if (namesControl || namesKey) {
            std::getline(words >> std::ws, subject);
            // Trailing blanks go before the closing number is looked for, since that search starts
            // from the last blank. With no name at all, find_last_not_of gives npos, npos + 1
            // wraps to 0, and the subject stays empty for the check below.
            subject.erase(subject.find_last_not_of(" \t") + 1);
            if (placed) {
                splitClosingNumber(subject, place);
            }
        } else {
            // These verbs take exactly one word; a second lands in `extra` and gets the line
            // refused.
            words >> subject >> extra;
        }
        const std::string where = fileLabel + ":" + std::to_string(number) + ": ";
        long long frame = -1;
        const auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
        // "12a" fails because the parse stops before the end of the word, and "-1" parses but
        // falls below the range.
        if (ec != std::errc() || end != frameText.data() + frameText.size() || frame < 0 ||
            frame > kFrameLimit) {
            error = where + "the line must start with a frame number from 0 to " +
                    std::to_string(kFrameLimit) + ", not '" + printable(frameText) + "'";
            return std::nullopt;
        }
        if (subject.empty() || !extra.empty()) {
            error = where + "expected 'FRAME VERB NAME' (or 'FRAME press NAME AT'), got '" + printable(line) +
                    "'";
            return std::nullopt;
        }
        // A press without a place lands in the middle of the control.
        float at = 0.5f;
        if (!place.empty()) {
            const auto [placeEnd, placeError] =
                std::from_chars(place.data(), place.data() + place.size(), at);
            // Written as a negated range so that "nan", which from_chars accepts as a number, is
            // refused too: its comparisons are all false.
            if (placeError != std::errc() || placeEnd != place.data() + place.size() ||
                !(at >= 0 && at <= 1)) {
                error = where + "the place across the control must be a number from 0 to 1, not '" +
                        printable(place) + "'";
                return std::nullopt;
            }
        }
        // Must come before the plain key branch, which would look "pad:a" up as a key name. Only
        // `down` and `up` take controller buttons.
        if ((verb == "down" || verb == "up") && subject.starts_with(kPadPrefix)) {
            const auto button = Input::padButtonFromName(subject.substr(kPadPrefix.size()));
            if (!button) {
                error = where + "unknown controller button '" + printable(subject) +
                        "' (pad:a, pad:b, pad:x, pad:y, pad:back, pad:start, pad:dpup, pad:dpdown, "
                        "pad:dpleft or pad:dpright)";
                return std::nullopt;
            }
            InputEvent e = event(frame, verb == "down" ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp);
            e.pad = *button;
            script.m_events.push_back(e);
        } else if (namesKey) {
            const int key = Input::keyFromName(subject);
            if (key < 0) {
                error = where + "unknown key '" + printable(subject) + "'";
                return std::nullopt;
            }
            InputEvent e = event(frame, verb == "down" ? InputEvent::Kind::KeyDown
                                        : verb == "up" ? InputEvent::Kind::KeyUp
                                                       : InputEvent::Kind::Swallow);
            e.key = key;
            script.m_events.push_back(e);
        } else if (verb == "press" || verb == "release" || verb == "cancel") {
            const InputEvent::Kind kind = verb == "press"     ? InputEvent::Kind::Press
                                          : verb == "release" ? InputEvent::Kind::Release
                                                              : InputEvent::Kind::Cancel;
            script.m_events.push_back(control(frame, kind, subject, at));
        } else if (verb == "step") {
            float seconds = 0;
            const auto [stepEnd, stepError] =
                std::from_chars(subject.data(), subject.data() + subject.size(), seconds);
            // The limit is a float like the parsed value, so "0.1" itself passes; against the
            // double 0.1 it would be slightly too large.
            if (stepError != std::errc() || stepEnd != subject.data() + subject.size() ||
                !(seconds >= 0 && seconds <= 0.1f)) {
                error = where + "a step must be a number of seconds from 0 to 0.1, not '" +
                        printable(subject) + "'";
                return std::nullopt;
            }
            InputEvent e = event(frame, InputEvent::Kind::Step);
            e.step = seconds;
            script.m_events.push_back(e);
        } else if (verb == "tap") {
            // A tap has no kind of its own: "10 tap Jump 0.25" becomes a press at 0.25 on frame 10
            // and a release on frame 11.
            script.m_events.push_back(control(frame, InputEvent::Kind::Press, subject, at));
            script.m_events.push_back(control(frame + 1, InputEvent::Kind::Release, subject, 0.5f));
        } else if (verb == "window" && (subject == "away" || subject == "back")) {
            script.m_events.push_back(event(frame, subject == "away" ? InputEvent::Kind::WindowAway
                                                                     : InputEvent::Kind::WindowBack));
        } else if (verb == "window") {
            error = where + "the window goes 'away' or comes 'back', not '" + printable(subject) + "'";
            return std::nullopt;
        } else {
            error = where + "unknown event '" + printable(verb) +
                    "' (down, up, press, release, cancel, tap, swallow, window or step)";
            return std::nullopt;
        }
    }
    // Script lines may come in any frame order, and a tap's release can precede events of earlier
    // frames. The sort is stable so that events sharing a frame keep the order they were written
    // in.
    std::stable_sort(script.m_events.begin(), script.m_events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string& error) {
    const auto text = readWholeFile(file, error);
    if (!text) {
        // `error` holds the reader's reason at this point; the file name is put in front of it.
        error = file.string() + ": cannot read the input file: " + error;
        return std::nullopt;
    }
    return parse(*text, file.string(), error);
}

// Gives one event as a script line, without a line ending. A tap comes out as its separate press
// and release.
std::string InputScript::line(const InputEvent& e) {
    const std::string frame = std::to_string(e.frame) + " ";
    char number[32];
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
        return frame + "down " + Input::keyName(e.key);
    case InputEvent::Kind::KeyUp:
        return frame + "up " + Input::keyName(e.key);
    case InputEvent::Kind::Swallow:
        return frame + "swallow " + Input::keyName(e.key);
    case InputEvent::Kind::PadDown:
        return frame + "down " + std::string(kPadPrefix) + Input::padButtonName(e.pad);
    case InputEvent::Kind::PadUp:
        return frame + "up " + std::string(kPadPrefix) + Input::padButtonName(e.pad);
    case InputEvent::Kind::Press:
        // The place is written even when it is the default, because the parser takes a closing
        // number off a press: "press Toad Figure 0 0.5" keeps the name "Toad Figure 0", while
        // without the 0.5 the name would lose its 0. Nine significant digits are enough to read
        // the same float back.
        std::snprintf(number, sizeof number, " %.9g", static_cast<double>(e.at));
        return frame + "press " + e.target + number;
    case InputEvent::Kind::Release:
        return frame + "release " + e.target;
    case InputEvent::Kind::Cancel:
        return frame + "cancel " + e.target;
    case InputEvent::Kind::WindowAway:
        return frame + "window away";
    case InputEvent::Kind::WindowBack:
        return frame + "window back";
    case InputEvent::Kind::Step:
        std::snprintf(number, sizeof number, "%.9g", static_cast<double>(e.step));
        return frame + "step " + number;
    }
    return frame;
}

bool InputScript::usesPad() const {
    return std::any_of(m_events.begin(), m_events.end(), [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::PadDown || e.kind == InputEvent::Kind::PadUp;
    });
}

std::vector<InputEvent> InputScript::eventsAt(long long frame) const {
    std::vector<InputEvent> out;
    // Finds the first event not before `frame`; the loop then copies the run that shares it, in
    // script order. A frame without events gives an empty vector.
    auto it = std::lower_bound(m_events.begin(), m_events.end(), frame,
                               [](const InputEvent& e, long long f) { return e.frame < f; });
    for (; it != m_events.end() && it->frame == frame; ++it) {
        out.push_back(*it);
    }
    return out;
}

} // namespace toad
