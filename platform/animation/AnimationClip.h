#pragma once

#include "platform/animation/Keyframes.h"
#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace toad {

// What one animation does to one object: keyed local position, rotation (degrees about the view
// axis), local scale and tint. A track without keys of a kind leaves that property alone.
struct AnimationTrack {
    std::string target; // path of a descendant, "Body/Eyes"; empty: the animator's own object
    std::vector<AnimationVec3Key> position;
    std::vector<AnimationFloatKey> rotation;
    std::vector<AnimationVec3Key> scale;
    std::vector<AnimationColorKey> color;
};

// An event fired when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    Event action;
};

// A named animation of an object and its descendants.
struct AnimationClip {
    std::string name;
    float length = 0; // seconds; 0: the time of the clip's last key or event
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    float duration() const;
};

} // namespace toad
