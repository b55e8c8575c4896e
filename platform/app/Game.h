#pragma once

#include <string>
#include <vector>

namespace toad {

class PlayerTexts;

// The `toad` executable: parses the command line, starts the first scene, and runs it in a
// window or headless, showing the game's own `texts` where the engine speaks to the player.
// Returns the process exit code (2 for bad flags, input files or scenes).
int runGame(const std::vector<std::string>& args, const PlayerTexts& texts);

} // namespace toad
