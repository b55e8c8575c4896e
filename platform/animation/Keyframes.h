#pragma once

#include "platform/core/Math.h"

#include <algorithm>
#include <vector>

namespace toad {

// Keyframes of an animation track: a value at a time in seconds from the clip's start. Keys are
// kept in ascending time.
struct AnimationVec3Key {
    float time = 0;
    Vec3 value{};
};

struct AnimationFloatKey {
    float time = 0;
    float value = 0;
};

struct AnimationColorKey {
    float time = 0;
    Color value{};
};

// The value of a track at `time`: linear between the keys around it, the first key's value
// before it and the last key's after it. `keys` must not be empty.
template <class Key, class Mix>
auto sampleKeys(const std::vector<Key>& keys, float time, Mix mix) -> decltype(keys.front().value) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (after == keys.begin()) {
        return keys.front().value;
    }
    if (after == keys.end()) {
        return keys.back().value;
    }
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    return mix(before.value, after->value, span > 0 ? (time - before.time) / span : 1.0f);
}

} // namespace toad
