/*
 * Tracks a sound's play state by frame time and mirrors it to a voice of the Audio. A play ends or
 * wraps when the position reaches the clip's length, without asking the device. The clip and its
 * length are cached by loadedClip(), which play(), the setters for clip and pitch, and
 * clipLength() call before relying on them.
 */
#include "platform/audio/SoundSource.h"

#include "platform/log/Log.h"

#include <cmath>
#include <string>
#include <utility>

namespace toad {

TOAD_COMPONENT(SoundSource) {
    t.field("clip", &SoundSource::clip);
    t.field("volume", &SoundSource::volume);
    t.field("pitch", &SoundSource::pitch);
    t.field("loop", &SoundSource::loop);
    t.field("playOnStart", &SoundSource::playOnStart);
    t.field("playing", &SoundSource::playing);
    t.field("position", &SoundSource::position);
    t.op("Play", &SoundSource::play);
    t.op("Stop", &SoundSource::stop);
    t.op("SetVolume", &SoundSource::setVolume);
    t.op("SetPitch", &SoundSource::setPitch);
    t.op("SetLoop", &SoundSource::setLoop);
}

void SoundSource::onCreate() {
    // Scene data bypasses setVolume(), so the range is enforced here as well.
    volume = clamp01(volume);
    loadedClip();
}

void SoundSource::onStart() {
    if (playOnStart) {
        play();
    }
}

void SoundSource::onFrame() {
    if (!playing) {
        return;
    }
    position += time().unscaledDeltaTime;
    // Without a length the position just counts on, and fmod below never gets a zero divisor.
    if (m_length <= 0 || position < m_length) {
        return;
    }
    if (loop) {
        // Keeps the overshoot: at a length of 2 s, position 2.5 becomes 0.5, even after a frame
        // spanning several loops.
        position = std::fmod(position, m_length);
    } else {
        playing = false;
        position = 0;
        // Forgets the ended voice, so a later setVolume() no longer refers to it.
        m_voice = {};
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
    stop();
    loadedClip();
    if (clip.name.empty() || m_length <= 0) {
        return;
    }
    playing = true;
    position = 0;
    if (m_loaded != nullptr) {
        m_voice = audio().play(*m_loaded, volume, loop);
    }
}

void SoundSource::stop() {
    audio().stop(m_voice);
    m_voice = {};
    playing = false;
    position = 0;
}

bool SoundSource::isPlaying() const {
    return playing;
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
    loadedClip();
    return m_length;
}

// Scene data and copies write the fields directly, so the loaded clip is checked against them.
const Audio::Clip* SoundSource::loadedClip() {
    // A failed load is remembered as well: null comes back until the clip or pitch changes.
    if (m_loadedClip == clip && m_loadedPitch == pitch) {
        return m_loaded;
    }
    if ((pitch < Audio::kMinPitch || pitch > Audio::kMaxPitch) && !clip.name.empty()) {
        log().warning("Sound source on '" + object().path() + "': pitch " + std::to_string(pitch) +
                      " is outside [" + std::to_string(Audio::kMinPitch) + ", " +
                      std::to_string(Audio::kMaxPitch) + "] and is held at the nearest bound");
    }
    m_loaded = audio().clip(clip.name, pitch);
    m_length = static_cast<float>(audio().clipSeconds(clip.name, pitch));
    m_loadedClip = clip;
    // Stores the pitch as set, not as clamped: 12 matches 12 on the next call, so the warning is
    // not repeated.
    m_loadedPitch = pitch;
    return m_loaded;
}

} // namespace toad
