#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace toad {

// FNV-1a, 64 bits, over `bytes`, going on from `hash`: enough to tell a damaged or changed file,
// and the same on every machine.
inline constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffsetBasis);
// A hash as its 16 hexadecimal digits.
std::string hexDigits(std::uint64_t hash);

// A short fingerprint of every file under `folder` (names and bytes, in name order): the scene
// data a recording was made with, so that a replay made with other data is told apart. Worked out
// once per folder in a process, since the game's files do not change while it runs.
std::string fingerprintOfFolder(const std::filesystem::path& folder);

} // namespace toad
