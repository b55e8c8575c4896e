#pragma once

#include "interface/AudioData.h"
#include "platform/core/Component.h"
#include "state/StoredKey.h"

#include <string>
#include <vector>

namespace toad {

// The one music and effects player of the game. The first scene that carries one creates it and
// it lives on through every scene change, so the music carries from the dunes to the map and
// back; a copy in a later scene removes itself while it lives. Entering the "Settings" scene
// removes it, and the next scene's copy starts afresh with the volumes stored there.
//
// Every track and effect gets a sound source of its own at set-up, scaled by the stored music
// or effect volume. A track change cuts the old track or cross-fades into the new one, as the
// new track's record says; fades step every 0.1 s of game time and stop while the game is paused.
class AudioManager : public Component {
  public:
    std::vector<AudioData> m_backgroundMusicList;
    std::vector<AudioData> m_sfxList;

    // The live manager; empty until the first one is created and after it is removed.
    static Ref<AudioManager> m_instance;
    // Plays an effect by name on the live manager; a scene without one stays silent.
    static void playEffect(const std::string& name);
    // Changes the music on the live manager (a boss's fight, the ride after it).
    static void playTrack(const std::string& name);

    void PlayMusic(const std::string& _name);
    void PlayMusic(int _id);
    void PlayNextMusicTrack();
    void PlaySFX(const std::string& _name);
    void PlaySFX(int _id);
    void ClearCurrentPrevMusic();
    static void SetUpVolume(std::vector<AudioData>& list, float volume);
    void SetUpAudioArray(std::vector<AudioData>& list);

    // The track playing now and the one before it; null when there is none.
    const AudioData* currentMusic() const { return track(m_currentMusic); }
    const AudioData* previousMusic() const { return track(m_prevMusic); }

    void onCreate() override;

  private:
    const AudioData* track(int index) const;
    AudioData* track(int index);
    bool claimInstance();
    float storedVolume(const StoredKey<float>& key);
    void switchTo(int index);
    void FadeIn(AudioData& data);
    void FadeOut(AudioData& data);

    int m_currentMusic = -1;
    int m_prevMusic = -1;
};

} // namespace toad
