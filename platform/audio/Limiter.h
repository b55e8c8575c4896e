#pragma once

#include <cstddef>

namespace toad {

// Keeps the mix of every sound below full scale. The mixer adds the sounds in floating point,
// where a sum may pass 1; the limiter then turns the whole mix down at once, on the very frame a
// peak would pass `kCeiling`, and lets it come back up over `kReleaseSeconds`. Quiet passages
// pass through unchanged, so the game is as loud as before except at the onsets that would
// have clipped.
class Limiter {
  public:
    static constexpr float kCeiling = 0.89f; // 1 dB below full scale
    static constexpr float kReleaseSeconds = 0.25f;

    explicit Limiter(int frequency = 44100, int channels = 2);

    // Limits interleaved samples in place, a frame of `channels` samples at a time.
    void process(float* samples, std::size_t count);
    float gain() const { return m_gain; }

  private:
    std::size_t m_channels;
    float m_release; // the part of the way back to a gain of 1 made in one frame
    float m_gain = 1;
};

} // namespace toad
