#pragma once

#include <filesystem>
#include <string>

namespace toad {

// A short fingerprint of every file under `folder` (names and bytes, in name order): the scene
// data a recording was made with, so that a replay made with other data is told apart.
std::string fingerprintOfFolder(const std::filesystem::path& folder);

} // namespace toad
