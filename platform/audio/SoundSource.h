#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace toad {

// Plays one clip at a volume, pitch and looping of its own.
//
// Scene data sets the fields; code changes them through the setters, which apply a new volume
// to the sound already playing at once. A new clip, pitch or looping is heard from the next play.
// The clip is loaded (and resampled for its pitch) when the source is created or the clip or
// pitch changes, never in the middle of a play. A missing clip file is logged at error level and
// the source stays silent.
//
// The source keeps its own state of play (whether it plays, and how far into the clip), the same
// with a device or without one, so headless runs, tests and the scene dump see what a window
// would play. The position follows the frames' real time and stands still while the game does.
class SoundSource : public Component {
  public:
    SoundClip clip;
    float volume = 1; // kept within [0, 1]
    float pitch = 1;
    bool loop = false;
    bool playOnStart = false;
    bool playing = false;
    float position = 0; // seconds into the clip at its pitch

    // Plays the clip from its start, cutting a play of this source still running.
    void play();
    void stop();
    bool isPlaying() const;

    void setVolume(float v);
    void setPitch(float p);
    void setClip(SoundClip c);
    void setLoop(bool l) { loop = l; }
    // Seconds the clip lasts at the current pitch; 0 without a playable clip.
    float clipLength();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onRemove() override;

  private:
    const Audio::Clip* loadedClip();

    const Audio::Clip* m_loaded = nullptr;
    SoundClip m_loadedClip;
    float m_loadedPitch = 0;
    float m_length = 0;
    Audio::Voice m_voice;
};

} // namespace toad
