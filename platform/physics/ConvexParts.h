#pragma once

#include "platform/core/Math.h"

#include <cstddef>
#include <vector>

namespace toad {

// Splits a simple polygon (any winding, concave or convex) into convex parts of at most
// `maxVertices` corners each, counter-clockwise. Returns false when the outline crosses itself
// or has no area; `parts` then holds what could be split off.
bool convexParts(const std::vector<Vec2>& outline, std::size_t maxVertices,
                 std::vector<std::vector<Vec2>>& parts);

} // namespace toad
