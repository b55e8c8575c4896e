/*
 * Supplies the SDL_image and SDL_ttf functions as a table of pointers. The first call to get or
 * drawing runs load, which opens both libraries and binds their functions, or takes the linked-in
 * ones in a browser build. The result, good or bad, is kept for the rest of the run.
 */
#include "platform/render/DrawingLibraries.h"

#include "platform/core/SharedLibrary.h"

#include <memory>

namespace toad {

namespace {

// The names SDL_image 2 and SDL_ttf 2 are installed under, for every release of them.
constexpr const char* kImageFileName = "libSDL2_image-2.0.so.0";
constexpr const char* kFontFileName = "libSDL2_ttf-2.0.so.0";

// Owns the open libraries next to the pointers bound from them, so both live equally long. In a
// browser build image and font stay null although ok is true.
struct LoadedLibraries {
    std::unique_ptr<SharedLibrary> image;
    std::unique_ptr<SharedLibrary> font;
    DrawingLibraries functions{};
    std::string error;
    bool ok = false;
};

LoadedLibraries load() {
    LoadedLibraries loaded;
#ifdef __EMSCRIPTEN__
    // A page loads no libraries as it runs: SDL_image and SDL_ttf are linked in. Every function
    // of DrawingLibraries is named here, or the browser build stops.
    static_assert(sizeof(DrawingLibraries) == 9 * sizeof(void (*)()), "name the new function below");
    loaded.functions = {.ImageInit = &IMG_Init,
                        .LoadTexture = &IMG_LoadTexture,
                        .SavePNG_RW = &IMG_SavePNG_RW,
                        .FontInit = &TTF_Init,
                        .FontQuit = &TTF_Quit,
                        .OpenFont = &TTF_OpenFont,
                        .CloseFont = &TTF_CloseFont,
                        .SetFontWrappedAlign = &TTF_SetFontWrappedAlign,
                        .RenderUTF8_Blended_Wrapped = &TTF_RenderUTF8_Blended_Wrapped};
    loaded.ok = true;
    return loaded;
#endif
    std::string& e = loaded.error;
    loaded.image = SharedLibrary::open(kImageFileName, e);
    // The font library is tried only once the image library is open, so one check of font covers
    // both.
    loaded.font = loaded.image ? SharedLibrary::open(kFontFileName, e) : nullptr;
    if (!loaded.font) {
        return loaded;
    }
    const SharedLibrary& image = *loaded.image;
    const SharedLibrary& font = *loaded.font;
    DrawingLibraries& f = loaded.functions;
    // The chain stops at the first function that fails to bind, and ok is true only when all nine
    // are bound.
    loaded.ok = image.bind(f.ImageInit, "IMG_Init", e) && image.bind(f.LoadTexture, "IMG_LoadTexture", e) &&
                image.bind(f.SavePNG_RW, "IMG_SavePNG_RW", e) && font.bind(f.FontInit, "TTF_Init", e) &&
                font.bind(f.FontQuit, "TTF_Quit", e) && font.bind(f.OpenFont, "TTF_OpenFont", e) &&
                font.bind(f.CloseFont, "TTF_CloseFont", e) &&
                font.bind(f.SetFontWrappedAlign, "TTF_SetFontWrappedAlign", e) &&
                font.bind(f.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped", e);
    return loaded;
}

const LoadedLibraries& loaded() {
    // Initialised once, even with several threads calling; a failed load is not tried again.
    static const LoadedLibraries libraries = load();
    return libraries;
}

} // namespace

const DrawingLibraries* DrawingLibraries::get(std::string& error) {
    if (!loaded().ok) {
        error = loaded().error;
        return nullptr;
    }
    return &loaded().functions;
}

// Does not look at ok, so call it only after get has returned a table; after a failed load some
// functions may be unset.
const DrawingLibraries& drawing() {
    return loaded().functions;
}

} // namespace toad
