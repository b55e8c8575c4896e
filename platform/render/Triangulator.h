#pragma once

#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace toad {

// Splits a simple polygon, convex or concave, wound either way, into triangles by ear clipping.
class Triangulator {
  public:
    // Indices into `outline`, three per triangle. Repeated and collinear points are dropped;
    // fewer than three distinct corners give no triangles. A self-crossing outline still gives
    // triangles that cover it, though not exactly.
    static std::vector<int> triangulate(std::span<const Vec2> outline);
};

} // namespace toad
