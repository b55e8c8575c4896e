#include "platform/render/PictureCache.h"

#include "platform/log/Log.h"
#include "platform/render/DrawingLibraries.h"

#include <SDL.h>

namespace toad {

PictureCache::PictureCache(SDL_Renderer* renderer, const Log& log, std::filesystem::path folder)
    : m_renderer(renderer), m_log(log), m_folder(std::move(folder)) {}

PictureCache::~PictureCache() {
    clear();
}

void PictureCache::setFolder(std::filesystem::path folder) {
    clear();
    m_folder = std::move(folder);
}

// Pointers that get() returned earlier dangle after this.
void PictureCache::clear() {
    for (auto& [name, texture] : m_textures) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    m_textures.clear();
}

SDL_Texture* PictureCache::get(const std::string& name) {
    if (const auto found = m_textures.find(name); found != m_textures.end()) {
        return found->second;
    }
    const std::filesystem::path path = m_folder / name;
    SDL_Texture* texture = drawing().LoadTexture(m_renderer, path.string().c_str());
    if (texture == nullptr) {
        m_log.error("Picture " + path.string() + " cannot be loaded: " + IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Pictures drawn larger or smaller than they are stay smooth. Set on the texture, not by a
        // hint: SDL's hints are a list its own threads read, which the main thread must not change.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    m_textures.emplace(name, texture);
    return texture;
}

} // namespace toad
