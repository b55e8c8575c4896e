#pragma once

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace toad {

// The functions of SDL_image and SDL_ttf the renderer draws pictures and text with. Both are
// loaded when the first renderer starts, not when the game starts: with their image formats and
// font shaping they bring tens of libraries, which a headless run without a screenshot or a
// tool never needs.
struct DrawingLibraries {
    decltype(&IMG_Init) ImageInit;
    decltype(&IMG_LoadTexture) LoadTexture;
    decltype(&IMG_SavePNG_RW) SavePNG_RW;
    decltype(&TTF_Init) FontInit;
    decltype(&TTF_Quit) FontQuit;
    decltype(&TTF_OpenFont) OpenFont;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped;

    // The libraries, loaded by the first call and kept for the rest of the run; null when either
    // cannot be loaded, with `error` saying why.
    static const DrawingLibraries* get(std::string& error);
};

// The loaded libraries, for code that runs only once a renderer started.
const DrawingLibraries& drawing();

} // namespace toad
