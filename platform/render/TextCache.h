#pragma once

#include "platform/render/DrawList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace toad {

class Log;

// Rendered texts, kept per owner (a label) and rendered again only when the text or its look
// changes. Texts are rendered in white and tinted when drawn, so a change of colour costs
// nothing. Fonts are DejaVu Sans and DejaVu Sans Bold, from the game's fonts folder.
class TextCache {
  public:
    struct Texture {
        SDL_Texture* texture = nullptr; // null for an empty text or a text that could not be set
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, const Log& log, std::filesystem::path fontsFolder);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `item` at `pixelsPerUnit` output pixels per canvas unit.
    Texture get(const TextItem& item, float pixelsPerUnit);
    // Frees the textures of owners that are gone and of uncached texts drawn this frame.
    void endFrame();
    // How many times a text was rendered, for tests and benchmarks.
    std::size_t renderCount() const { return m_renderCount; }

  private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0; // pixels; 0 breaks at '\n' only
        TextAlign align = TextAlign::Left;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Texture texture;
    };

    Texture render(const Key& key);
    TTF_Font* font(int pixelSize, bool bold);

    SDL_Renderer* m_renderer;
    const Log& m_log;
    std::filesystem::path m_fontsFolder;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::map<std::weak_ptr<const void>, Entry, std::owner_less<>> m_entries;
    std::vector<SDL_Texture*> m_uncached;
    std::size_t m_renderCount = 0;
    bool m_fontFailureReported = false;
};

} // namespace toad
