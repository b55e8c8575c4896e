#pragma once

#include <filesystem>
#include <string>

namespace toad {

class Engine;

namespace bench {

// The benchmark's own data folder under the temporary folder, emptied, so every measure starts
// from a fresh install.
std::filesystem::path freshDataFolder(const std::string& name);

// One frame of 1/60 s as the game's loop steps it: the frame's input begins, then the frame.
void stepFrame(Engine& engine);

} // namespace bench
} // namespace toad
