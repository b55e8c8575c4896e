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
    // The part both rectangles cover; empty (zero size) when they do not meet.
    Rect intersection(const Rect& o) const {
        const float left = x > o.x ? x : o.x, bottom = y > o.y ? y : o.y;
        const float right = x + w < o.x + o.w ? x + w : o.x + o.w;
        const float top = y + h < o.y + o.h ? y + h : o.y + o.h;
        return {left, bottom, right > left ? right - left : 0, top > bottom ? top - bottom : 0};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace toad
