/*
 * Registers the parts of an animation clip for reflection and works out how long a clip lasts. A
 * clip holds tracks of timed keys and a list of timed events, and duration looks through both when
 * no length is set.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/Reflection.h"

#include <algorithm>

namespace toad {

TOAD_RECORD(AnimationVec3Key) {
    t.field("time", &AnimationVec3Key::time);
    t.field("value", &AnimationVec3Key::value);
}

TOAD_RECORD(AnimationFloatKey) {
    t.field("time", &AnimationFloatKey::time);
    t.field("value", &AnimationFloatKey::value);
}

TOAD_RECORD(AnimationColorKey) {
    t.field("time", &AnimationColorKey::time);
    t.field("value", &AnimationColorKey::value);
}

TOAD_RECORD(AnimationTrack) {
    t.field("target", &AnimationTrack::target);
    t.field("position", &AnimationTrack::position);
    t.field("rotation", &AnimationTrack::rotation);
    t.field("scale", &AnimationTrack::scale);
    t.field("color", &AnimationTrack::color);
}

TOAD_RECORD(AnimationEvent) {
    t.field("time", &AnimationEvent::time);
    t.field("action", &AnimationEvent::action);
}

TOAD_RECORD(AnimationClip) {
    t.field("name", &AnimationClip::name);
    t.field("length", &AnimationClip::length);
    t.field("loop", &AnimationClip::loop);
    t.field("tracks", &AnimationClip::tracks);
    t.field("events", &AnimationClip::events);
}

namespace {

template <class Key> float lastTime(const std::vector<Key>& keys) {
    // Reads only the final key, so it relies on keys being stored in ascending time.
    return keys.empty() ? 0.0f : keys.back().time;
}

} // namespace

float AnimationClip::duration() const {
    // A positive length wins even when keys or events lie beyond it.
    if (length > 0) {
        return length;
    }
    float last = 0;
    for (const AnimationTrack& track : tracks) {
        last = std::max({last, lastTime(track.position), lastTime(track.rotation), lastTime(track.scale),
                         lastTime(track.color)});
    }
    // Every event is compared, so their order does not matter. With last keys at 0.5 and 1.2 and
    // an event at 1.5, the result is 1.5, and an empty clip gives 0.
    for (const AnimationEvent& event : events) {
        last = std::max(last, event.time);
    }
    return last;
}

} // namespace toad
