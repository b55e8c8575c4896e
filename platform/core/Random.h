#pragma once

#include <cstdint>
#include <random>

namespace toad {

// The engine's one random generator; tests seed it to replay a run exactly.
//
// It counts what it has drawn, so that its state at any moment is its seed and that count: a
// recording keeps the two, and a replay brings a generator of its own to the same state without
// the game's numbers ever being drawn differently for being recorded.
class Random {
  public:
    struct State {
        std::uint32_t seed = 1;
        std::uint64_t draws = 0;
        bool operator==(const State&) const = default;
    };

    explicit Random(std::uint32_t seed = 1) { this->seed(seed); }

    void seed(std::uint32_t seed) {
        m_bits.engine.seed(seed);
        m_bits.draws = 0;
        m_seed = seed;
    }
    State state() const { return {m_seed, m_bits.draws}; }
    void restore(State state) {
        seed(state.seed);
        m_bits.engine.discard(state.draws);
        m_bits.draws = state.draws;
    }

    // Uniform integer in [lower, upper); `lower` itself when the range is empty.
    int range(int lower, int upper) {
        if (upper <= lower) {
            return lower;
        }
        std::uniform_int_distribution<long long> d(lower, static_cast<long long>(upper) - 1);
        return static_cast<int>(d(m_bits));
    }
    // Uniform float in [0, 1).
    float value() {
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        const float v = d(m_bits);
        return v < 1.0f ? v : 0.0f;
    }
    // Uniform float in [lower, upper).
    float range(float lower, float upper) { return lower + (upper - lower) * value(); }

  private:
    // The generator's bits, counted as the distributions take them.
    struct CountedBits {
        using result_type = std::mt19937::result_type;
        static constexpr result_type min() { return std::mt19937::min(); }
        static constexpr result_type max() { return std::mt19937::max(); }
        result_type operator()() {
            ++draws;
            return engine();
        }
        std::mt19937 engine;
        std::uint64_t draws = 0;
    };

    CountedBits m_bits;
    std::uint32_t m_seed = 1;
};

} // namespace toad
