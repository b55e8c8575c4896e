#pragma once

#include "platform/audio/SoundSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

#include <cstdint>
#include <string>

namespace toad {

// One music track or sound effect of the audio manager: what to play, how loud, and how it
// enters. The manager gives it a holder object with a sound source of its own at set-up.
struct AudioData {
    std::string m_name;
    SoundClip m_audioClip;
    bool m_looping = false;
    float m_volume = 1;
    float m_pitch = 1;
    float m_fadeInSpeed = 0;
    float m_fadeOutSpeed = 0;
    bool m_fade = false;
    ObjectRef m_object;
    Ref<SoundSource> m_audioSource;

    // Counts the fades started on this track, so a newer fade of the same source takes over from
    // an older one instead of both driving its volume.
    std::uint64_t fadeGeneration = 0;
};

} // namespace toad
