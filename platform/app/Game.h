#pragma once

#include <string>
#include <vector>

namespace toad {

// The `toad` executable: parses the command line, starts the first scene, and runs it in a
// window or headless. Returns the process exit code (2 for bad flags, input files or scenes).
int runGame(const std::vector<std::string>& args);

} // namespace toad
