// The game's economy and its ride, played by the journey bots in-process on the real scenes.
// Usage:
//   toad-economy bots [--dt S] [--legs N] [--verbose]  each bot on seeds 1-10 of the journey Da -> Lork,
//                                           after N journeys ridden (0: a new player's first)
//   toad-economy story [--player NAME] [--seed N] [--legs N] [--dt S]
//                                           one player's game from a fresh install, leg by leg

#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "state/SettingsKeys.h"
#include "tests/support/JourneyBots.h"
#include "tools/economy/Economy.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace toad;

// One constant sets the last seed, the "of" count and the divisor of the mean, so the three agree
// when it changes.
constexpr int kSeeds = 10;
// Limit handed to each ride; a ride that comes back neither arrived nor ended is shown as '-'.
constexpr double kLongestRide = 120;

// A fresh data folder for one game, removed with it.
class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/toad-economy-XXXXXX";
        if (mkdtemp(name) == nullptr) {
            std::fprintf(stderr, "toad-economy: cannot make a scratch data folder\n");
            std::exit(2);
        }
        m_path = name;
    }
    ~ScratchFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor; such a
        // folder simply stays behind.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

std::unique_ptr<Engine> newGame(const std::filesystem::path& data, std::uint32_t seed) {
    EngineOptions options;
    options.dataDir = data;
    options.seed = seed;
    options.openAudioDevice = false;
    return std::make_unique<Engine>(std::move(options));
}

int botsTable(float dt, int legsRidden, bool verbose) {
    std::printf("journey Da -> Lork after %d journeys ridden, frames of %.4f s\n", legsRidden, dt);
    for (const bots::Player& player : bots::everyPlayer()) {
        std::string letters;
        int arrived = 0;
        double seconds = 0;
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            // Each ride gets its own folder, so no seed sees what another has saved. It is
            // declared before the engine and so destroyed after it: the engine still has its data
            // folder while it shuts down.
            ScratchFolder data;
            auto engine = newGame(data.path(), seed);
            // Set before the scene loads, so anything that reads the count while loading already
            // finds it.
            keys::legsRidden.set(engine->settings(), legsRidden);
            std::string error;
            if (!engine->loadScene("Main", &error)) {
                std::fprintf(stderr, "toad-economy: %s\n", error.c_str());
                return 1;
            }
            const bots::Ride ride = bots::rideJourney(*engine, player.make(), dt, kLongestRide);
            // Arrival is tested first: 'A' arrived, 'X' ended without arriving, '-' neither. The
            // letters stand in seed order, so the third belongs to seed 3.
            letters += ride.arrived ? 'A' : ride.ended ? 'X' : '-';
            arrived += ride.arrived;
            seconds += ride.seconds;
            if (verbose) {
                std::string hits;
                for (int at : ride.hitsAt) {
                    hits += " " + std::to_string(at);
                }
                std::printf("  seed %2u %s after %3.0f s, %d cacti passed, hit at%s\n", seed,
                            ride.arrived ? "arrived" : "stopped", ride.seconds, ride.cactiPassed,
                            hits.c_str());
            }
        }
        // The mean covers lost rides too: eight arrivals of 60 s and two rides stopped at 20 s
        // give (480 + 40) / 10 = 52 s.
        std::printf("%-14s arrived %2d of %d  %s  (%.0f s a ride)\n", player.name, arrived, kSeeds,
                    letters.c_str(), seconds / kSeeds);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    float dt = 1.0f / 60;
    // The two modes use this differently: "bots" takes it as journeys already ridden, where 0
    // means a new player, while "story" takes it as the legs to play, where 0 keeps the default of
    // Economy::Options.
    int legs = 0;
    bool verbose = false;
    std::string player = "hopping watcher";
    std::uint32_t seed = 1;
    std::string mode;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that takes a value matches only when another argument follows. A trailing
        // "--dt" falls through to the mode branches and ends in the usage text.
        if (args[i] == "--dt" && i + 1 < args.size()) {
            dt = std::stof(args[++i]);
        } else if (args[i] == "--legs" && i + 1 < args.size()) {
            legs = std::stoi(args[++i]);
        } else if (args[i] == "--player" && i + 1 < args.size()) {
            player = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            seed = static_cast<std::uint32_t>(std::stoul(args[++i]));
        } else if (args[i] == "--verbose") {
            verbose = true;
        } else if (mode.empty()) {
            mode = args[i];
        } else {
            // A second bare word spoils the mode on purpose: "?" matches neither mode, so the
            // usage is printed instead of one word being ignored.
            mode = "?";
        }
    }
    if (mode == "bots") {
        return botsTable(dt, legs, verbose);
    }
    if (mode == "story") {
        const bots::Player* chosen = bots::playerNamed(player);
        if (chosen == nullptr) {
            std::fprintf(stderr, "toad-economy: no player '%s'\n", player.c_str());
            return 2;
        }
        ScratchFolder data;
        Economy::Options options;
        options.seed = seed;
        options.dt = dt;
        if (legs > 0) {
            options.legs = legs;
        }
        // The Economy is a temporary that dies at the end of this statement, before the scratch
        // folder declared above it is removed.
        return Economy(data.path(), *chosen, options).play() ? 0 : 1;
    }
    std::fprintf(stderr, "usage: toad-economy bots [--dt S] [--legs N] [--verbose]\n"
                         "       toad-economy story [--player NAME] [--seed N] [--legs N] [--dt S]\n");
    return 2;
}
