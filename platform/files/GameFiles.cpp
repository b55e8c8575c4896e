/*
 * Finds the folder that holds `scenes`, starting from the executable's location, and keeps the
 * answer for the life of the process. The installed layout is tried before the executable's own
 * folder, and is also the answer when neither has `scenes`.
 */
#include "platform/files/GameFiles.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <array>
#include <memory>
#include <system_error>

namespace toad {

namespace {

std::filesystem::path executableFolder() {
    // SDL allocates this string, so SDL_free must release it.
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    if (base == nullptr) {
        std::error_code ignored;
        return std::filesystem::current_path(ignored);
    }
    return std::filesystem::path(base.get());
}

GameFiles locate() {
    const std::filesystem::path folder = executableFolder();
    // TOAD_INSTALLED_FILES: the installed data folder as seen from the installed executable's.
    const std::array<std::filesystem::path, 2> candidates{(folder / TOAD_INSTALLED_FILES).lexically_normal(),
                                                          folder.lexically_normal()};
    for (const auto& candidate : candidates) {
        std::error_code ignored;
        if (std::filesystem::is_directory(candidate / "scenes", ignored)) {
            return GameFiles(candidate);
        }
    }
    return GameFiles(candidates.front());
}

} // namespace

GameFiles::GameFiles(std::filesystem::path root) : m_root(std::move(root)) {}

const GameFiles& GameFiles::besideExecutable() {
    // Located on the first call only; later calls return the same object.
    static const GameFiles located = locate();
    return located;
}

} // namespace toad
