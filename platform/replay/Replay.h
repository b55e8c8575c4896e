#pragma once

#include "platform/app/InputScript.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace toad {

// One stored setting as a recording found it when its scene began.
struct RecordedSetting {
    enum class Kind { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    std::string value; // the value as text: decimal ints, floats that read back to the same float
    bool operator==(const RecordedSetting&) const = default;
};

// A stored value as a recording writes it, and back.
RecordedSetting recordedSetting(std::string key, const std::variant<int, float, std::string>& value);
std::optional<std::variant<int, float, std::string>> storedValue(const RecordedSetting& setting);

// What a recorded session ended with, as the game reports it (its score, distance and coins).
struct ReplayResult {
    long long score = 0;
    long long distance = 0;
    long long coins = 0;
    float x = 0, y = 0; // where the toad stood
    bool operator==(const ReplayResult&) const = default;
};

// A recorded session of one scene, from its load to its end: enough to play it again exactly.
//
// The file is text. Its head names the game that made it and what the session started from; its
// body is the input-file format (InputScript) of the session's events, one frame number and event
// a line; its end line counts the frames and carries a checksum of everything above it, so that a
// file cut short or edited by hand is refused instead of played wrongly:
//
//   toad-replay 1
//   game <version> <content fingerprint>
//   scene Main
//   random <seed> <draws before the creation steps> <draws after them>
//   clock <ticks since year 1>
//   label <free text the game shows, such as the route>
//   ride <free text: toad, hat, upgrades>
//   developer                        (only when ridden with the developer's unhurt toad, --dev)
//   set i|f|s <key> <value>          (one per stored setting; a value runs to the end of the line)
//   start <frame> <seed> <draws>     (where the run itself began, and the random generator then:
//                                     a watcher sees from there, a race rides the same dunes)
//   steps <step>[*<count>] ...       (each frame's time step: 100-microsecond units, or seconds
//                                     when written with a point)
//   result <score> <distance> <coins> <x> <y>
//   events
//   <frame> down Space               (input-file lines)
//   end <frames> <checksum>
struct Replay {
    static constexpr int kFormat = 1;

    std::string gameVersion;
    std::string contentFingerprint;
    std::string scene;
    // The engine's generator as the scene's creation steps found it and as they left it.
    Random::State atLoad, afterCreation;
    std::int64_t clockTicks = 0;
    std::string label;
    std::string ride;
    bool developer = false;
    std::vector<RecordedSetting> settings;
    long long start = 0;
    Random::State atStart;
    std::vector<float> steps; // one per frame
    std::vector<InputEvent> events;
    std::optional<ReplayResult> result;

    std::string write() const;
    // `body`, the file up to its end line, with the end line that counts `frames` and seals it.
    static std::string sealed(std::string body, std::size_t frames);
    // Empty optional with `error` naming the file's fault (fileLabel:line: what is wrong).
    static std::optional<Replay> parse(const std::string& text, const std::string& fileLabel,
                                       std::string& error);
};

// The time step a window frame takes, cut to whole 100-microsecond units so that a recording can
// write it short and play it back to the same float.
float quantizedStep(double seconds);

} // namespace toad
