/*
 * Fills rectangles by writing pixel values into the surface's memory, cut to the clip and to the
 * surface itself. The colour replaces what is there, alpha included, with no blending.
 */
#include "platform/render/PixelPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace toad {

PixelPainter::PixelPainter(SDL_Surface* surface) : m_surface(surface) {}

void PixelPainter::fillRects(const SDL_Rect& clip, std::span<const SDL_FRect> rects, SDL_Color color) {
    const SDL_Rect bounds{0, 0, m_surface->w, m_surface->h};
    SDL_Rect area{};
    if (SDL_IntersectRect(&clip, &bounds, &area) == SDL_FALSE) {
        return;
    }
    const Uint32 pixel = SDL_MapRGBA(m_surface->format, color.r, color.g, color.b, color.a);
    auto* const rows = static_cast<std::uint8_t*>(m_surface->pixels);
    for (const SDL_FRect& r : rects) {
        // The edges are rounded rather than the size, so rectangles sharing an edge meet exactly:
        // x = 1.4 with w = 2.2 gives left 1 and right 4, which is exclusive, so pixels 1 to 3 are
        // filled.
        const int left = std::max(static_cast<int>(std::lround(r.x)), area.x);
        const int right = std::min(static_cast<int>(std::lround(r.x + r.w)), area.x + area.w);
        const int top = std::max(static_cast<int>(std::lround(r.y)), area.y);
        const int bottom = std::min(static_cast<int>(std::lround(r.y + r.h)), area.y + area.h);
        if (left >= right || top >= bottom) {
            continue;
        }
        // One row painted pixel by pixel; the others are copies of it, which go many times faster.
        const auto rowAt = [&](int y) {
            // The pitch counts bytes, so the row is found before the cast; left counts pixels.
            return reinterpret_cast<Uint32*>(rows + static_cast<std::ptrdiff_t>(y) * m_surface->pitch) + left;
        };
        const Uint32* first = rowAt(top);
        std::fill(rowAt(top), rowAt(top) + (right - left), pixel);
        for (int y = top + 1; y < bottom; ++y) {
            std::memcpy(rowAt(y), first, static_cast<std::size_t>(right - left) * sizeof(Uint32));
        }
    }
}

} // namespace toad
