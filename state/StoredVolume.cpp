/*
 * Reads a stored volume, testing for NaN first because std::clamp would return it unchanged.
 */
#include "state/StoredVolume.h"

#include <algorithm>
#include <cmath>

namespace toad {

float readVolume(const Settings& settings, const StoredKey<float>& key) {
    const float stored = key.get(settings);
    return std::isnan(stored) ? 1.0f : std::clamp(stored, 0.0f, 1.0f);
}

} // namespace toad
