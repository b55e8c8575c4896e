/*
 * Wipes and recreates a named temporary folder on each call, so two live engines must not share a
 * name, and steps frames at a fixed length.
 */
#include "bench/BenchSupport.h"

#include "platform/core/Engine.h"

namespace toad::bench {

std::filesystem::path freshDataFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void stepFrame(Engine& engine) {
    constexpr float kFrame = 1.0f / 60.0f;
    engine.input().beginFrame();
    engine.frame(kFrame);
}

} // namespace toad::bench
