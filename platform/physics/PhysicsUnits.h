#pragma once

#include "platform/core/Math.h"

namespace toad {

// Box2D is tuned for bodies of 0.1 to 10 metres and caps a body's movement at 2 metres per step.
// Game units are scaled so that the game's sizes fall in that range and its fastest speeds are
// simulated without touching the cap: at 20 units per metre and 50 steps per second the cap is
// 2000 units per second, twice the speed at which a run ends.
inline constexpr float kUnitsPerMetre = 20.0f;

inline constexpr float toMetres(float units) {
    return units / kUnitsPerMetre;
}
inline constexpr float toUnits(float metres) {
    return metres * kUnitsPerMetre;
}
inline Vec2 toMetres(Vec2 units) {
    return units / kUnitsPerMetre;
}
inline Vec2 toUnits(Vec2 metres) {
    return metres * kUnitsPerMetre;
}

} // namespace toad
