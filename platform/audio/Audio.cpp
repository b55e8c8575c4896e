#include "platform/audio/Audio.h"

#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace toad {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
// Pitches are cached by thousandths: setting 1.2 every frame reuses one buffer.
constexpr int kPitchSteps = 1000;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

float boundedPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, Audio::kMinPitch, Audio::kMaxPitch) : 1.0f;
}

// The length of a sound file read from its own header and stream, for runs without a device,
// where the mixer cannot load it.
double secondsInFile(const std::filesystem::path& path) {
    if (path.extension() == ".ogg") {
        OggVorbis_File file;
        if (ov_fopen(path.string().c_str(), &file) != 0) {
            return 0;
        }
        const double seconds = ov_time_total(&file, -1);
        ov_clear(&file);
        return seconds > 0 ? seconds : 0;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &bytes) == nullptr) {
        return 0;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return frameBytes > 0 && spec.freq > 0 ? static_cast<double>(bytes / frameBytes) / spec.freq : 0.0;
}

} // namespace

struct Audio::Clip {
    Clip(Mix_Chunk* c, std::vector<Uint8> s, double length)
        : chunk(c), samples(std::move(s)), seconds(length) {}
    ~Clip() { Mix_FreeChunk(chunk); }
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    Mix_Chunk* chunk;
    // The samples of a resampled clip; an original's chunk owns its samples itself.
    std::vector<Uint8> samples;
    double seconds;
};

struct Audio::Impl {
    const Log& log;
    std::filesystem::path folder;
    bool open = false;
    bool paused = false;
    int frequency = kFrequency;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // Which play owns each mixer channel, so a finished voice never controls the next one.
    std::vector<std::uint64_t> channelSerial;
    std::uint64_t nextSerial = 1;
    // Keyed by file name and pitch in thousandths; a null entry remembers a file that failed.
    std::map<std::pair<std::string, int>, std::unique_ptr<Clip>> clips;
    // Lengths of clip files at pitch 1, measured without a device.
    std::map<std::string, double> fileSeconds;

    Impl(const Log& l, std::filesystem::path f) : log(l), folder(std::move(f)) {}

    std::size_t frameBytes() const {
        return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    }
    double secondsOf(std::size_t bytes) const {
        return static_cast<double>(bytes / frameBytes()) / static_cast<double>(frequency);
    }

    std::unique_ptr<Clip> load(const std::string& name) {
        const std::filesystem::path path = folder / name;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) {
            log.error("Sound clip file not found: " + path.string());
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (chunk == nullptr) {
            log.error("Sound clip file " + path.string() + " could not be read: " + Mix_GetError());
            return nullptr;
        }
        return std::make_unique<Clip>(chunk, std::vector<Uint8>{}, secondsOf(chunk->alen));
    }

    // Playing samples recorded at rate f·pitch as if they were at rate f raises the pitch by
    // `pitch` and shortens the sound by the same factor.
    std::unique_ptr<Clip> resample(const std::string& name, const Clip& original, int pitchSteps) {
        const int sourceRate =
            static_cast<int>(std::lround(static_cast<double>(frequency) * pitchSteps / kPitchSteps));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sourceRate, format,
                              static_cast<Uint8>(channels), frequency) < 0) {
            log.error("Sound clip " + name + " cannot be resampled: " + SDL_GetError());
            return nullptr;
        }
        cvt.len = static_cast<int>(original.chunk->alen);
        std::vector<Uint8> samples(static_cast<std::size_t>(cvt.len) *
                                   static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(samples.data(), original.chunk->abuf, original.chunk->alen);
        cvt.buf = samples.data();
        if (SDL_ConvertAudio(&cvt) < 0) {
            log.error("Sound clip " + name + " cannot be resampled: " + SDL_GetError());
            return nullptr;
        }
        const std::size_t bytes = static_cast<std::size_t>(cvt.len_cvt) / frameBytes() * frameBytes();
        samples.resize(bytes);
        samples.shrink_to_fit();
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
        if (chunk == nullptr) {
            log.error("Sound clip " + name + " cannot be resampled: " + Mix_GetError());
            return nullptr;
        }
        return std::make_unique<Clip>(chunk, std::move(samples), secondsOf(bytes));
    }

    const Clip* find(const std::string& name, int pitchSteps) {
        const auto key = std::make_pair(name, pitchSteps);
        if (auto it = clips.find(key); it != clips.end()) {
            return it->second.get();
        }
        std::unique_ptr<Clip> made;
        if (pitchSteps == kPitchSteps) {
            made = load(name);
        } else if (const Clip* original = find(name, kPitchSteps)) {
            made = resample(name, *original, pitchSteps);
        }
        return clips.emplace(key, std::move(made)).first->second.get();
    }

    // A channel that plays nothing, growing the mixer's set when all are busy. The set is shared
    // with any other Audio of the process, so it is only ever grown.
    int freeChannel() {
        const int count = Mix_AllocateChannels(-1);
        channelSerial.resize(std::max(channelSerial.size(), static_cast<std::size_t>(count)), 0);
        for (int channel = 0; channel < count; ++channel) {
            if (Mix_Playing(channel) == 0) {
                return channel;
            }
        }
        if (count >= kMaxChannels) {
            return -1;
        }
        const int grown = std::min(std::max(count * 2, kInitialChannels), kMaxChannels);
        Mix_AllocateChannels(grown);
        channelSerial.resize(static_cast<std::size_t>(grown), 0);
        return count;
    }

    // The mixer's channels are shared by every Audio of the process (tests make several), so the
    // channel must also still hold the voice's clip.
    bool owns(Voice voice) const {
        return open && voice.channel >= 0 && voice.channel < static_cast<int>(channelSerial.size()) &&
               channelSerial[static_cast<std::size_t>(voice.channel)] == voice.serial &&
               Mix_GetChunk(voice.channel) == voice.clip->chunk;
    }
};

Audio::Audio(const Log& log, std::filesystem::path soundsFolder)
    : m_impl(std::make_unique<Impl>(log, std::move(soundsFolder))) {
    m_impl->open = openDevice();
    if (!m_impl->open) {
        log.warning(std::string("No audio device (") + SDL_GetError() + "): sound is silent");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        m_impl->open = openDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!m_impl->open) {
            log.error(std::string("The dummy audio driver failed too (") + SDL_GetError() +
                      "): sound is off");
            return;
        }
    }
    Mix_QuerySpec(&m_impl->frequency, &m_impl->format, &m_impl->channels);
    Mix_AllocateChannels(std::max(Mix_AllocateChannels(-1), kInitialChannels));
}

Audio::~Audio() {
    if (m_impl->open) {
        // Freeing a clip halts the channels playing it.
        m_impl->clips.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::filesystem::path Audio::defaultSoundsFolder() {
    return GameFiles::besideExecutable().sounds();
}

const std::filesystem::path& Audio::soundsFolder() const {
    return m_impl->folder;
}

bool Audio::available() const {
    return m_impl->open;
}

void Audio::setPaused(bool paused) {
    m_impl->paused = paused;
    if (!m_impl->open) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

bool Audio::paused() const {
    return m_impl->paused;
}

const Audio::Clip* Audio::clip(std::string_view name, float pitch) {
    if (!m_impl->open || name.empty()) {
        return nullptr;
    }
    const int steps = static_cast<int>(std::lround(boundedPitch(pitch) * kPitchSteps));
    return m_impl->find(std::string(name), steps);
}

double Audio::lengthOf(const Clip& clip) {
    return clip.seconds;
}

double Audio::clipSeconds(std::string_view name, float pitch) {
    if (name.empty()) {
        return 0;
    }
    if (m_impl->open) {
        const Clip* c = clip(name, pitch);
        return c != nullptr ? c->seconds : 0.0;
    }
    const std::string key(name);
    auto it = m_impl->fileSeconds.find(key);
    if (it == m_impl->fileSeconds.end()) {
        it = m_impl->fileSeconds.emplace(key, secondsInFile(m_impl->folder / key)).first;
    }
    return it->second / boundedPitch(pitch);
}

Audio::Voice Audio::play(const Clip& clip, float volume, bool loop) {
    if (!m_impl->open) {
        return {};
    }
    const int channel = m_impl->freeChannel();
    if (channel < 0) {
        return {};
    }
    // The volume goes on before the sound starts so its first samples are not too loud.
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0) < 0) {
        m_impl->log.error(std::string("Sound could not start: ") + Mix_GetError());
        return {};
    }
    if (m_impl->paused) {
        Mix_Pause(channel);
    }
    const Voice voice{channel, m_impl->nextSerial++, &clip};
    m_impl->channelSerial[static_cast<std::size_t>(channel)] = voice.serial;
    return voice;
}

void Audio::stop(Voice voice) {
    if (m_impl->owns(voice)) {
        Mix_HaltChannel(voice.channel);
        m_impl->channelSerial[static_cast<std::size_t>(voice.channel)] = 0;
    }
}

bool Audio::isPlaying(Voice voice) const {
    return m_impl->owns(voice) && Mix_Playing(voice.channel) != 0;
}

void Audio::setVolume(Voice voice, float volume) {
    if (m_impl->owns(voice)) {
        Mix_Volume(voice.channel, mixVolume(volume));
    }
}

} // namespace toad
