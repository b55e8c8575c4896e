#pragma once

#include <filesystem>
#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace toad {

class Log;

// Pictures loaded once from a folder (assets/pictures/ of the game) and kept as textures.
class PictureCache {
  public:
    PictureCache(SDL_Renderer* renderer, const Log& log, std::filesystem::path folder);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture's texture, or null when it cannot be loaded; that is logged once per name.
    SDL_Texture* get(const std::string& name);
    const std::filesystem::path& folder() const { return m_folder; }
    void setFolder(std::filesystem::path folder);

  private:
    void clear();

    SDL_Renderer* m_renderer;
    const Log& m_log;
    std::filesystem::path m_folder;
    std::map<std::string, SDL_Texture*, std::less<>> m_textures;
};

} // namespace toad
