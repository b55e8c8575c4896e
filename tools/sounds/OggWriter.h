#pragma once

// Writes a mono clip as an Ogg Vorbis file: the music loops would be megabytes as plain WAV.

#include "Synth.h"

#include <filesystem>

namespace sounds {

// Quality on Vorbis's scale (-0.1 to 1); 0.3 keeps plucks and drums clean at a few kilobytes a
// second. Returns false when the file cannot be written.
bool writeOgg(const std::filesystem::path& path, const Samples& samples, float quality = 0.3f);

} // namespace sounds
