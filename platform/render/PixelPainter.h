#pragma once

#include <SDL.h>

#include <span>

namespace toad {

// Paints plain colour straight into a picture in memory, for the headless renderer. SDL's own
// software fill streams every row past the cache, which on the narrow rectangles the ground is
// made of is many times slower than writing the pixels as they are.
class PixelPainter {
  public:
    // `surface` holds 32-bit pixels and outlives the painter.
    explicit PixelPainter(SDL_Surface* surface);

    // Fills the rectangles, on whole pixels, where they fall inside `clip`.
    void fillRects(const SDL_Rect& clip, std::span<const SDL_FRect> rects, SDL_Color color);

  private:
    SDL_Surface* m_surface;
};

} // namespace toad
