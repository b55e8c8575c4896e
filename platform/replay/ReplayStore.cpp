/*
 * Turns finished sessions into replay files in the data folder and reads them back. keep() writes
 * the last run first, then loads the route's best to decide whether to replace it. Failures end in
 * the log, not with the caller.
 */
#include "platform/replay/ReplayStore.h"

#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"

#include <cstdio>

namespace toad {

namespace {

// A failure is only logged, so keep() still goes on to the best run.
void write(const DataFolder& folder, const Log& log, std::string_view fileName, const std::string& text) {
    std::string error;
    if (!folder.writeFile(fileName, text, error)) {
        log.error("Replay: cannot keep " + std::string(fileName) + ": " + error);
    }
}

} // namespace

std::string ReplayStore::bestRunFile(std::string_view route) {
    std::string name = "best-run-";
    // Unsigned, so that a byte above 127 prints as two hex digits and fits the four-character
    // buffer with its underscore and terminator. The underscore is escaped too, which keeps
    // different routes apart: "a b_" becomes "a_20b_5f".
    for (const unsigned char c : route) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) {
            name += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02x", c);
            name += escaped;
        }
    }
    return name + ".replay";
}

void ReplayStore::keep(const DataFolder& folder, const Log& log, const Replay& session,
                       std::string_view route) {
    const std::string text = session.write();
    write(folder, log, kLastRun, text);
    if (route.empty()) {
        return;
    }
    const std::string best = bestRunFile(route);
    const std::optional<Replay> kept = load(folder, log, best);
    // -1 stands for no usable best, so a first run scoring 0 is still kept. An equal score leaves
    // the earlier run in place.
    const long long keptScore = kept && kept->result ? kept->result->score : -1;
    if (session.result && session.result->score > keptScore) {
        write(folder, log, best, text);
    }
}

std::optional<Replay> ReplayStore::load(const DataFolder& folder, const Log& log, std::string_view fileName) {
    if (!folder.fileExists(fileName)) {
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> text = folder.readFile(fileName, error);
    if (!text) {
        log.warning("Replay: cannot read " + std::string(fileName) + ": " + error);
        return std::nullopt;
    }
    std::optional<Replay> replay = Replay::parse(*text, folder.pathOf(fileName).string(), error);
    if (!replay) {
        log.warning("Replay: " + printable(error));
    }
    return replay;
}

} // namespace toad
