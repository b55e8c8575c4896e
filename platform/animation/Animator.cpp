/*
 * Advances keyframed clips each frame and writes the sampled pose to the animated objects. Keys
 * and events are put in time order at creation, since sampling uses a binary search. play()
 * selects a clip, looks up its target objects once and applies the first pose. From then on
 * onFrame() hands the frame's time to advance(), which collects the events passed, stores the new
 * time, applies the pose and only then fires events. That order lets an event start another clip
 * without its state being overwritten.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/Tintable.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <string_view>

namespace toad {

TOAD_COMPONENT(Animator) {
    t.field("clips", &Animator::clips);
    t.field("defaultClip", &Animator::defaultClip);
    t.field("playOnStart", &Animator::playOnStart);
    t.field("onFinished", &Animator::onFinished);
    t.op("Play", &Animator::play, std::string{});
    t.op("PlayDefault", &Animator::playDefault);
    t.op("Stop", &Animator::stop);
}

namespace {

// A looping clip shorter than this stands still instead of wrapping thousands of times a frame.
constexpr float kMinLoopLength = 1e-3f;

// Returns whether the keys had to be reordered. The sort is stable because two keys may share a
// time to make a jump: sampleKeys() blends towards the first of them and continues from the last,
// so their order matters.
template <class Key> bool sortByTime(std::vector<Key>& keys) {
    const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), earlier)) {
        return false;
    }
    std::stable_sort(keys.begin(), keys.end(), earlier);
    return true;
}

} // namespace

void Animator::onCreate() {
    sortKeys();
}

void Animator::onStart() {
    if (playOnStart) {
        playDefault();
    }
}

// Scene data may list keys in any order; playback needs them by time.
void Animator::sortKeys() {
    for (AnimationClip& clip : clips) {
        bool resorted = false;
        for (AnimationTrack& track : clip.tracks) {
            // `|=` does not short-circuit, so each list is sorted even after an earlier one was
            // found out of order.
            resorted |= sortByTime(track.position);
            resorted |= sortByTime(track.rotation);
            resorted |= sortByTime(track.scale);
            resorted |= sortByTime(track.color);
        }
        if (resorted) {
            log().error("Animator on '" + object().path() + "': the keys of clip '" + clip.name +
                        "' are not in time order; they are played sorted");
        }
        // Events are sorted without a message. advance() collects them in list order, so this
        // makes those due in one step fire by time.
        sortByTime(clip.events);
    }
}

int Animator::findClip(const std::string& name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::play(std::string name) {
    const bool byDefault = name.empty();
    if (byDefault && defaultClip.empty()) {
        if (clips.empty()) {
            log().error("Animator on '" + object().path() + "' has no clip to play");
            return;
        }
        name = clips.front().name;
    } else if (byDefault) {
        name = defaultClip;
    }
    const int index = findClip(name);
    if (index < 0) {
        log().error("Animator on '" + object().path() + "' has no clip named '" + name + "'");
        return;
    }
    const AnimationClip& clip = clips[static_cast<std::size_t>(index)];
    m_clip = index;
    m_time = 0;
    m_playing = true;
    m_atStart = true;
    // Tells advance() that a clip was started while it was firing events, even if it is the same
    // clip again.
    ++m_playCount;
    m_targets.clear();
    for (const AnimationTrack& track : clip.tracks) {
        // A target that was not found still gets an entry, because applyPose() pairs tracks and
        // targets by index.
        m_targets.emplace_back(resolveTarget(clip, track));
    }
    applyPose(clip);
}

// The index is checked on each call because `clips` is public and may have shrunk since play().
// The pointer refers into that vector, so changing `clips` can invalidate it.
const AnimationClip* Animator::currentClip() const {
    return m_clip >= 0 && m_clip < static_cast<int>(clips.size()) ? &clips[static_cast<std::size_t>(m_clip)]
                                                                  : nullptr;
}

Object* Animator::resolveTarget(const AnimationClip& clip, const AnimationTrack& track) const {
    Object* target = &object();
    std::string_view rest = track.target;
    // Descends one name per turn: "Body/Eyes" finds "Body", then looks for "Eyes" below it. An
    // empty path skips the loop and yields the animator's own object.
    while (target != nullptr && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        target = target->findChild(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (target == nullptr) {
        log().error("Animator on '" + object().path() + "': clip '" + clip.name + "' animates '" +
                    track.target + "', which is not below it");
    }
    return target;
}

void Animator::applyPose(const AnimationClip& clip) const {
    // `clips` may have been edited since the targets were looked up, so the two lists can differ
    // in length.
    const std::size_t count = std::min(clip.tracks.size(), m_targets.size());
    for (std::size_t i = 0; i < count; ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Object* target = m_targets[i].get();
        if (target == nullptr) {
            continue;
        }
        if (!track.position.empty()) {
            target->setLocalPosition(sampleKeys(track.position, m_time, Vec3::lerp));
        }
        if (!track.rotation.empty()) {
            const float degrees =
                sampleKeys(track.rotation, m_time, [](float a, float b, float f) { return lerp(a, b, f); });
            target->setLocalRotation(Quat::fromAngle(degrees));
        }
        if (!track.scale.empty()) {
            target->setLocalScale(sampleKeys(track.scale, m_time, Vec3::lerp));
        }
        if (!track.color.empty()) {
            const Color tint = sampleKeys(track.color, m_time, Color::lerp);
            for (Tintable* tintable : target->getComponents<Tintable>()) {
                tintable->setTint(tint);
            }
        }
    }
}

void Animator::onFrame() {
    const AnimationClip* clip = currentClip();
    if (m_playing && clip != nullptr) {
        advance(*clip, time().deltaTime);
    }
}

void Animator::advance(const AnimationClip& clip, float seconds) {
    const float length = clip.duration();
    float from = m_time;
    float to = m_time + seconds;
    bool fromStart = m_atStart;
    bool finished = false;
    // Copies: an event may change this animator's clips or play another one.
    std::vector<Event> due;
    // Takes events in (lower, upper], so one lying exactly on a step's end fires in that step and
    // not again in the next. The lower bound counts only at the start of a pass.
    const auto collect = [&](float lower, float upper, bool includeLower) {
        for (const AnimationEvent& event : clip.events) {
            if ((event.time > lower || (includeLower && event.time == lower)) && event.time <= upper) {
                due.push_back(event.action);
            }
        }
    };
    if (clip.loop && length < kMinLoopLength) {
        to = 0;
    } else if (clip.loop) {
        // One turn per wrap, so a long step misses no events. With length 1, time 0.9 and a step
        // of 0.3, this collects (0.9, 1], leaves `to` at 0.2, and the call after the branches
        // collects [0, 0.2].
        while (to >= length) {
            collect(from, length, fromStart);
            to -= length;
            from = 0;
            fromStart = true;
        }
    } else if (to >= length) {
        to = length;
        finished = true;
    }
    collect(from, to, fromStart);
    m_time = to;
    m_atStart = false;
    m_playing = !finished;
    applyPose(clip);

    // From here on `clip` must not be used: a fired event may change `clips` and leave the
    // reference dangling.
    const std::uint64_t playCount = m_playCount;
    for (const Event& event : due) {
        event.fire();
        if (m_playCount != playCount) {
            return; // an event started a clip; the rest of this one is not due any more
        }
    }
    // m_playing was already settled above, so a handler can call play() here to chain another
    // clip.
    if (finished) {
        onFinished.fire();
    }
}

} // namespace toad
