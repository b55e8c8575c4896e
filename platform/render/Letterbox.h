#pragma once

#include "platform/core/Math.h"

namespace toad {

// Fits the game's 16:9 picture into an output of any size, with bars on the sides or at top
// and bottom, and maps between output pixels and the 1280x720 canvas.
class Letterbox {
  public:
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;
    static constexpr float kAspect = kCanvasWidth / kCanvasHeight;

    struct Viewport {
        int x = 0, y = 0, w = 0, h = 0; // output pixels, y down
        bool operator==(const Viewport&) const = default;
    };

    Letterbox() = default;
    // The largest centred 16:9 viewport inside an output of `width` x `height` pixels.
    static Letterbox fit(int width, int height);

    const Viewport& viewport() const { return m_viewport; }
    // Output pixels per canvas unit.
    float scale() const { return static_cast<float>(m_viewport.w) / kCanvasWidth; }

    // Canvas coordinates have the origin at the bottom-left and y up; pixels have it at the
    // top-left and y down. Points in the bars map outside 0..1280 x 0..720.
    Vec2 pixelToCanvas(Vec2 pixel) const;
    Vec2 canvasToPixel(Vec2 canvas) const;

  private:
    explicit Letterbox(Viewport viewport) : m_viewport(viewport) {}
    Viewport m_viewport{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
};

} // namespace toad
