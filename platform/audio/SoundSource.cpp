/*
 * Lets a scene object play one sound through Audio. The public fields may change without a setter,
 * so play and clipLength go through loadedClip, which fetches again when clip or pitch differs
 * from the last fetch. m_voice holds the latest play and is emptied by stop.
 */
#include "platform/audio/SoundSource.h"

#include "platform/log/Log.h"

#include <string>
#include <utility>

namespace toad {

TOAD_COMPONENT(SoundSource) {
    t.field("clip", &SoundSource::clip);
    t.field("volume", &SoundSource::volume);
    t.field("pitch", &SoundSource::pitch);
    t.field("loop", &SoundSource::loop);
    t.field("playOnStart", &SoundSource::playOnStart);
    t.op("Play", &SoundSource::play);
    t.op("Stop", &SoundSource::stop);
    t.op("SetVolume", &SoundSource::setVolume);
    t.op("SetPitch", &SoundSource::setPitch);
    t.op("SetLoop", &SoundSource::setLoop);
}

void SoundSource::onCreate() {
    // Scene data bypasses setVolume, so its limit is applied here.
    volume = clamp01(volume);
    loadedClip();
}

void SoundSource::onStart() {
    if (playOnStart) {
        play();
    }
}

void SoundSource::onDisable() {
    stop();
}

void SoundSource::onRemove() {
    stop();
}

void SoundSource::play() {
    if (!isActive()) {
        return;
    }
    // Without this the old Voice would be overwritten and a looping sound could no longer be
    // stopped.
    stop();
    if (const Audio::Clip* c = loadedClip()) {
        m_voice = audio().play(*c, volume, loop);
    }
}

void SoundSource::stop() {
    audio().stop(m_voice);
    m_voice = {};
}

bool SoundSource::isPlaying() const {
    return audio().isPlaying(m_voice);
}

void SoundSource::setVolume(float v) {
    volume = clamp01(v);
    audio().setVolume(m_voice, volume);
}

void SoundSource::setPitch(float p) {
    pitch = p;
    loadedClip();
}

void SoundSource::setClip(SoundClip c) {
    clip = std::move(c);
    loadedClip();
}

float SoundSource::clipLength() {
    const Audio::Clip* c = loadedClip();
    return c ? static_cast<float>(Audio::lengthOf(*c)) : 0.0f;
}

// Scene data and copies write the fields directly, so the loaded clip is checked against them.
const Audio::Clip* SoundSource::loadedClip() {
    // A null result is remembered too, so a missing file is not asked for again until a field
    // changes.
    if (m_loadedClip == clip && m_loadedPitch == pitch) {
        return m_loaded;
    }
    if ((pitch < Audio::kMinPitch || pitch > Audio::kMaxPitch) && !clip.name.empty()) {
        log().warning("Sound source on '" + object().path() + "': pitch " + std::to_string(pitch) +
                      " is outside [" + std::to_string(Audio::kMinPitch) + ", " +
                      std::to_string(Audio::kMaxPitch) + "] and is held at the nearest bound");
    }
    m_loaded = audio().clip(clip.name, pitch);
    m_loadedClip = clip;
    // Stores the pitch as written, not as clamped: 12 plays at 10 but is kept as 12, so the next
    // comparison matches and the warning is not repeated.
    m_loadedPitch = pitch;
    return m_loaded;
}

} // namespace toad
