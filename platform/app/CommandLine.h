#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace toad {

// The flags of the `toad` executable:
//   toad [--headless --frames N] [--dt S] [--scene NAME] [--data-dir DIR] [--seed N]
//        [--input FILE] [--screenshot FILE.png] [--dump-scene FILE.json] [--dev] [--verbose]
//        [--record FILE] [--replay FILE]
//   toad --version | --help
struct CommandLine {
    bool headless = false;
    std::optional<long long> frames;
    float dt = 1.0f / 60.0f;
    // --dt given: a window steps each frame by `dt` too, instead of the real time, so that an input
    // file plays in a window as it does headless.
    bool fixedStep = false;
    std::string scene = "Main";
    std::filesystem::path dataDir;
    std::uint32_t seed = 0;
    std::filesystem::path input;
    std::filesystem::path screenshot;
    std::filesystem::path dumpScene;
    std::filesystem::path record; // each run's replay written here too
    std::filesystem::path replay; // a replay to play
    bool developer = false;       // the developer's controls and a toad that takes no hits
    bool verbose = false;         // information lines on the terminal too
    bool help = false;
    bool version = false;

    // Parses arguments (without the program name). Empty optional and `error` set on a bad flag.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

} // namespace toad
