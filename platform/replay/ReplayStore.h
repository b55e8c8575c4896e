#pragma once

#include "platform/replay/Replay.h"

#include <optional>
#include <string>
#include <string_view>

namespace toad {

class DataFolder;
class Log;

// The replays the data folder keeps: the last run, and the best run (by score) of each route;
// older ones are written over. Each file is written whole or not at all, in the background.
class ReplayStore {
  public:
    static constexpr std::string_view kLastRun = "last-run.replay";
    // The file of a route's best run; the route's name is kept to letters, digits and '-', so no
    // name leads out of the folder.
    static std::string bestRunFile(std::string_view route);

    // Keeps `session` as the last run, and as the route's best when it scores higher than the best
    // kept (or the kept one cannot be read).
    static void keep(const DataFolder& folder, const Log& log, const Replay& session, std::string_view route);
    // A kept replay, or nothing when there is none; a damaged one is reported.
    static std::optional<Replay> load(const DataFolder& folder, const Log& log, std::string_view fileName);
};

} // namespace toad
