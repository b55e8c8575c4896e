/*
 * Picks the largest centred 16:9 viewport for an output size and turns points from its pixels to
 * canvas units and back, flipping y both ways.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace toad {

Letterbox Letterbox::fit(int width, int height) {
    // At least one pixel each way keeps scale() above zero, so pixelToCanvas() can divide by it.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Viewport v;
    // For 1000x400, 400 * 16/9 = 711.1 is less than 1000: w = 711, x = 144.
    if (static_cast<float>(width) > static_cast<float>(height) * kAspect) {
        v.h = height;
        v.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * kAspect)));
    } else {
        v.w = width;
        v.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / kAspect)));
    }
    v.x = (width - v.w) / 2;
    v.y = (height - v.h) / 2;
    return Letterbox(v);
}

Vec2 Letterbox::pixelToCanvas(Vec2 pixel) const {
    const float k = scale();
    return {(pixel.x - static_cast<float>(m_viewport.x)) / k,
            kCanvasHeight - (pixel.y - static_cast<float>(m_viewport.y)) / k};
}

Vec2 Letterbox::canvasToPixel(Vec2 canvas) const {
    const float k = scale();
    return {static_cast<float>(m_viewport.x) + canvas.x * k,
            static_cast<float>(m_viewport.y) + (kCanvasHeight - canvas.y) * k};
}

} // namespace toad
