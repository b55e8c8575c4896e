/*
 * Applies one gain to all channels of a frame, keeping their balance; the gain persists between
 * calls, so a release continues into the next buffer.
 */
#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace toad {

Limiter::Limiter(int frequency, int channels)
    : m_channels(static_cast<std::size_t>(std::max(channels, 1))),
      m_release(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(frequency, 1))))) {}

void Limiter::process(float* samples, std::size_t count) {
    const std::size_t width = m_channels;
    for (std::size_t frame = 0; frame < count / width; ++frame) {
        float* at = samples + frame * width;
        float peak = 0;
        for (std::size_t c = 0; c < width; ++c) {
            peak = std::max(peak, std::abs(at[c]));
        }
        m_gain += (1.0f - m_gain) * m_release;
        if (peak * m_gain > kCeiling) {
            // A peak of 1.78 gives 0.89 / 1.78 = 0.5 at once; silence cannot reach this division.
            m_gain = kCeiling / peak;
        }
        for (std::size_t c = 0; c < width; ++c) {
            at[c] *= m_gain;
        }
    }
}

} // namespace toad
