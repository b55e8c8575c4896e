/*
 * Runs interleaved stereo sine tones through a Limiter in place and checks the samples that come
 * out. One limiter serves the whole first test, so its order matters: quiet sound first, then
 * loud, then quiet again to see the gain recover. The second test compares left and right frame by
 * frame.
 */
#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace toad {
namespace {

constexpr int kRate = 44100;

// Stereo frames of a tone at `level` on the left and `level * right` on the right.
std::vector<float> tone(float level, float seconds, float right = 1) {
    std::vector<float> samples;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
        // A step of 0.0627 radians a frame is about 440 Hz at kRate, some 100 frames to a cycle.
        const float s = level * std::sin(static_cast<float>(i) * 0.0627f);
        samples.push_back(s);
        samples.push_back(s * right);
    }
    return samples;
}

float loudest(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

TEST(Limiter, AMixPastFullScaleStaysUnderTheCeilingAndQuietOnesPassUntouched) {
    Limiter limiter(kRate, 2);
    std::vector<float> quiet = tone(0.6f, 0.5f);
    const std::vector<float> before = quiet;
    limiter.process(quiet.data(), quiet.size());
    // Exact equality, because below the ceiling not even rounding may alter a sample.
    EXPECT_EQ(quiet, before);

    for (const float level : {0.95f, 1.8f, 6.0f}) {
        SCOPED_TRACE(level);
        std::vector<float> loud = tone(level, 0.5f);
        limiter.process(loud.data(), loud.size());
        EXPECT_LT(loudest(loud), Limiter::kCeiling + 1e-6f);
        EXPECT_GT(loudest(loud), Limiter::kCeiling * 0.95f) << "turned down no further than needed";
    }

    std::vector<float> after = tone(0.6f, 2.0f);
    limiter.process(after.data(), after.size());
    EXPECT_GT(limiter.gain(), 0.99f) << "the mix comes back up once the peak has passed";
}

TEST(Limiter, BothSidesAreTurnedDownTogether) {
    Limiter limiter(kRate, 2);
    // The right side peaks at 0.5, so a gain worked out for each side alone would break the ratio
    // of 0.25.
    std::vector<float> samples = tone(2.0f, 0.1f, 0.25f); // loud on the left only
    limiter.process(samples.data(), samples.size());
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        ASSERT_NEAR(samples[i + 1], samples[i] * 0.25f, 1e-6f) << "the balance holds at frame " << i / 2;
    }
}

} // namespace
} // namespace toad
