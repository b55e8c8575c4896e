#pragma once

#include <filesystem>

namespace toad {

// The game's own files, read-only: the scenes and the assets (pictures, sounds, fonts), all
// under one root. An installed game keeps them in share/toad/ beside its bin/ folder; a build
// folder (where they are links to the project's folders) and an unpacked archive keep them
// beside the executable.
class GameFiles {
  public:
    explicit GameFiles(std::filesystem::path root);

    // The files of this executable's game: the first of <executable's folder>/../share/toad and
    // <executable's folder> that holds scenes/. When neither does, the installed place, so a
    // missing scene names where the game looked.
    static const GameFiles& besideExecutable();

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path scenes() const { return m_root / "scenes"; }
    std::filesystem::path pictures() const { return m_root / "assets" / "pictures"; }
    std::filesystem::path sounds() const { return m_root / "assets" / "sounds"; }
    std::filesystem::path fonts() const { return m_root / "assets" / "fonts"; }

  private:
    std::filesystem::path m_root;
};

} // namespace toad
