#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace toad {

// Plays keyframed clips on its object and its descendants, by name or the default one.
//
// Playback follows game time, so it stands still while the time scale is 0. A looping clip wraps
// around; a clip that does not loop holds its last pose when it ends and fires `onFinished`.
// Events of a clip fire as playback passes their time. A clip is applied as it starts, so its
// first pose shows in the frame it was played.
class Animator : public Component {
  public:
    std::vector<AnimationClip> clips;
    std::string defaultClip; // empty: the first clip
    bool playOnStart = false;
    Event onFinished;

    // Plays a clip from its start; an empty name plays the default clip. An unknown name is
    // logged at error level and changes nothing.
    void play(std::string name);
    void playDefault() { play({}); }
    // Stops where it is, keeping the pose.
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    // The clip playing or last played, or null.
    const AnimationClip* currentClip() const;
    float clipTime() const { return m_time; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    void sortKeys();
    int findClip(const std::string& name) const;
    Object* resolveTarget(const AnimationClip& clip, const AnimationTrack& track) const;
    void applyPose(const AnimationClip& clip) const;
    void advance(const AnimationClip& clip, float seconds);

    int m_clip = -1;
    float m_time = 0;
    bool m_playing = false;
    bool m_atStart = false; // events at the very start are still due
    std::uint64_t m_playCount = 0;
    std::vector<ObjectRef> m_targets; // per track of the current clip
};

} // namespace toad
