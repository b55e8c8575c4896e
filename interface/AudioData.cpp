/*
 * Registers the record of a track or effect field by field; fadeGeneration is left out, since it
 * counts fades while the game runs and is not a setting of the track.
 */
#include "interface/AudioData.h"

namespace toad {

TOAD_RECORD(AudioData) {
    t.field("m_name", &AudioData::m_name);
    t.field("m_audioClip", &AudioData::m_audioClip);
    t.field("m_looping", &AudioData::m_looping);
    t.field("m_volume", &AudioData::m_volume);
    t.field("m_pitch", &AudioData::m_pitch);
    t.field("m_fadeInSpeed", &AudioData::m_fadeInSpeed);
    t.field("m_fadeOutSpeed", &AudioData::m_fadeOutSpeed);
    t.field("m_fade", &AudioData::m_fade);
    t.field("m_object", &AudioData::m_object);
    t.field("m_audioSource", &AudioData::m_audioSource);
}

} // namespace toad
