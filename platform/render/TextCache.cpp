/*
 * Turns text items into textures and keeps them between frames. get() reduces an item to a key of
 * text, pixel size, weight, wrap width and alignment, and calls render() when that key differs
 * from the one its owner had before. Items without a live owner get a texture for the current
 * frame, listed in m_uncached. endFrame() has to follow the frame's drawing, as it frees those
 * textures and the entries of owners that are gone.
 */
#include "platform/render/TextCache.h"

#include "platform/log/Log.h"
#include "platform/render/DrawingLibraries.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace toad {

namespace {
constexpr const char* kRegularFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
// Bounds the texture a stray font size can ask for.
constexpr int kMaxPixelSize = 512;

// Entries for empty texts and failed renderings hold null.
void destroy(SDL_Texture* texture) {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
}

int wrappedAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Centre:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, const Log& log, std::filesystem::path fontsFolder)
    : m_renderer(renderer), m_log(log), m_fontsFolder(std::move(fontsFolder)) {}

// The textures were made by m_renderer, so the cache must be destroyed while that renderer still
// exists.
TextCache::~TextCache() {
    for (auto& [owner, entry] : m_entries) {
        destroy(entry.texture.texture);
    }
    for (SDL_Texture* texture : m_uncached) {
        destroy(texture);
    }
    for (auto& [size, font] : m_fonts) {
        if (font != nullptr) {
            drawing().CloseFont(font);
        }
    }
}

// The cache keeps ownership of the texture: it is valid until the same owner asks for a different
// key, or until an endFrame() that finds the owner gone or absent.
TextCache::Texture TextCache::get(const TextItem& item, float pixelsPerUnit) {
    Key key;
    key.text = item.text;
    // Font size 24 at 1.5 pixels per unit gives 36; a size of 0 is raised to 1.
    key.pixelSize =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(item.style.fontSize) * pixelsPerUnit)), 1,
                   kMaxPixelSize);
    key.bold = item.style.bold;
    // At least 1 when wrapping, since 0 would turn wrapping at the box's width off.
    key.wrapWidth = item.style.wrap ? std::max(1, static_cast<int>(item.rect.w * pixelsPerUnit)) : 0;
    key.align = item.style.align;

    if (item.cacheOwner.expired()) {
        const Texture texture = render(key);
        m_uncached.push_back(texture.texture);
        return texture;
    }
    Entry& entry = m_entries[item.cacheOwner];
    // A new entry has pixel size 0 and a wanted key at least 1, so it never matches and is
    // rendered. A failed text is stored with its key too, and so isn't tried again until something
    // changes.
    if (!(entry.key == key)) {
        destroy(entry.texture.texture);
        entry.texture = render(key);
        entry.key = std::move(key);
    }
    return entry.texture;
}

void TextCache::endFrame() {
    for (SDL_Texture* texture : m_uncached) {
        destroy(texture);
    }
    m_uncached.clear();
    std::erase_if(m_entries, [](auto& pair) {
        if (!pair.first.expired()) {
            return false;
        }
        destroy(pair.second.texture.texture);
        return true;
    });
}

TextCache::Texture TextCache::render(const Key& key) {
    Texture result;
    TTF_Font* f = key.text.empty() ? nullptr : font(key.pixelSize, key.bold);
    if (f == nullptr) {
        return result;
    }
    ++m_renderCount;
    // The alignment is state of the font, which texts of the same size and weight share, so it is
    // set before each rendering.
    drawing().SetFontWrappedAlign(f, wrappedAlign(key.align));
    SDL_Surface* surface = drawing().RenderUTF8_Blended_Wrapped(
        f, key.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(key.wrapWidth));
    if (surface == nullptr) {
        m_log.error("Text: cannot render \"" + key.text + "\": " + TTF_GetError());
        return result;
    }
    result.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    result.width = surface->w;
    result.height = surface->h;
    SDL_FreeSurface(surface);
    if (result.texture == nullptr) {
        m_log.error(std::string("Text: cannot make a texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    // Texts drawn larger or smaller than rendered stay smooth. Set on the texture, not by a hint:
    // SDL's hints are a list its own threads read, which the main thread must not change.
    SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
    return result;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto found = m_fonts.find(key); found != m_fonts.end()) {
        return found->second;
    }
    const std::string path = (m_fontsFolder / (bold ? kBoldFont : kRegularFont)).string();
    TTF_Font* opened = drawing().OpenFont(path.c_str(), pixelSize);
    m_fonts.emplace(key, opened); // a font that failed stays null rather than being tried every frame
    if (opened == nullptr) {
        // One report covers every size and both weights, so a missing fonts folder doesn't fill
        // the log.
        if (!m_fontFailureReported) {
            m_log.error("Text: cannot open the font " + path + ": " + TTF_GetError());
            m_fontFailureReported = true;
        }
    }
    return opened;
}

} // namespace toad
