#pragma once

#include <cstdint>
#include <random>

namespace toad {

// The engine's one random generator; tests seed it to replay a run exactly.
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : m_engine(seed) {}

    void seed(std::uint32_t seed) { m_engine.seed(seed); }

    // Uniform integer in [lower, upper); `lower` itself when the range is empty.
    int range(int lower, int upper) {
        if (upper <= lower) {
            return lower;
        }
        std::uniform_int_distribution<long long> d(lower, static_cast<long long>(upper) - 1);
        return static_cast<int>(d(m_engine));
    }
    // Uniform float in [0, 1).
    float value() {
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        const float v = d(m_engine);
        return v < 1.0f ? v : 0.0f;
    }
    // Uniform float in [lower, upper).
    float range(float lower, float upper) { return lower + (upper - lower) * value(); }

  private:
    std::mt19937 m_engine;
};

} // namespace toad
