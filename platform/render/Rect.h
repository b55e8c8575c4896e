#pragma once

#include "platform/core/Math.h"

namespace toad {

// An axis-aligned rectangle: its lower-left corner and its size. World rectangles and canvas
// rectangles both have y pointing up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 size() const { return {w, h}; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool operator==(const Rect&) const = default;
};

} // namespace toad
