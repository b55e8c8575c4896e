#pragma once

#include <cstdint>

namespace toad {

// Frame timing as components see it.
struct Time {
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kMaxFrame = 0.1f;

    float deltaTime = 0;         // game time of this frame (real time clamped, times the time scale)
    float unscaledDeltaTime = 0; // real time of this frame, clamped
    float timeScale = 1;
    double sinceLoad = 0; // game time since the current scene was loaded
    double realSinceStart = 0;
    std::int64_t frame = 0; // frames since start
    std::int64_t frameSinceLoad = 0;
};

} // namespace toad
