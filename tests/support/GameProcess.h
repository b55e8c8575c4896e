#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace toad::testing {

// Runs the real `toad` binary as a player or a script would, and reads what it left behind.
struct GameRun {
    int exitCode = -1;
    std::string output; // standard output and error
};

GameRun runToad(const std::vector<std::string>& args);
// The same with variables set for it, like "SDL_AUDIODRIVER=disk".
GameRun runToad(const std::vector<std::string>& args, const std::vector<std::string>& environment);
// Runs another executable of the build (a tool: "toad-lists"), standard input from `input` if given.
GameRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& input = {}, const std::vector<std::string>& environment = {});

// A stored int read straight from a settings database; `fallback` when the key is absent.
int storedInt(const std::filesystem::path& database, const std::string& key, int fallback = -999);
std::string storedString(const std::filesystem::path& database, const std::string& key);
// Every stored row, "key kind value" a line in key order: a whole settings database to compare.
std::string storedRows(const std::filesystem::path& database);

std::string readText(const std::filesystem::path& file);

} // namespace toad::testing
