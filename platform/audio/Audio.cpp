#include "platform/audio/Audio.h"

#include "platform/audio/Limiter.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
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

// Maps 0..1 to the mixer's 0..MIX_MAX_VOLUME (128), rounding to nearest: 0.5 gives 64, and 1.7 is
// held at 128.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA writes its own errors to stderr (a machine without a sound card gets eight lines of them
// at every start); whether a device opened is told once, by the Audio.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

enum class Opened { Yes, NoDevice, NoMixer };

// The mix is made in floating point, where the sounds add up past full scale without clipping,
// and the limiter brings it back under before SDL turns it into the device's samples. One for
// the process, as the mixer is: it runs on the mixer's thread only.
Limiter& mixLimiter() {
    static Limiter limiter;
    return limiter;
}

void limitMix(void*, Uint8* stream, int bytes) {
    mixLimiter().process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

// Opens the device; runs on the opener thread (Audio::openInBackground) as well as on the main
// thread. It makes these calls and no others: loading the mixer library, ALSA's error handler,
// SDL_InitSubSystem and SDL_QuitSubSystem of audio, Mix_QuerySpec, Mix_OpenAudio, Mix_SetPostMix (the
// limiter, set before the mixer's thread first calls it), SDL_GetTicks64 and SDL_Delay.
// They read SDL's hints (the driver to use) and start SDL's audio thread, which reads them too, so
// the main thread sets no hint once a sound device may be opening; the game sets none at all
// (pictures and texts are smoothed texture by texture). Nothing the opener finds goes to the log
// from its thread: a failure is kept in `why` and the main thread says it when it takes the result.
Opened openDevice(std::string& why) {
    snd_lib_error_set_handler(&ignoreAlsaError);
    if (MixerLibrary::get(why) == nullptr) {
        return Opened::NoMixer;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Opened::NoDevice;
    }
    int frequency = kFrequency, channels = 2;
    Uint16 format = AUDIO_F32SYS;
    // Another Audio of the process (tests make several) may have the mixer open and its thread
    // running the limiter already.
    const bool alreadyOpen = mixer().QuerySpec(&frequency, &format, &channels) != 0;
    if (mixer().OpenAudio(kFrequency, AUDIO_F32SYS, 2, kChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Opened::NoDevice;
    }
    if (!alreadyOpen) {
        mixer().QuerySpec(&frequency, &format, &channels);
        // Set before the mixer calls it, so the mixer's thread sees it whole.
        mixLimiter() = Limiter(frequency, channels);
        mixer().SetPostMix(&limitMix, nullptr);
    }
    // The mixer marks a paused channel with the time of the pause in milliseconds since SDL
    // started, and takes 0 for "not paused": a pause within SDL's first millisecond would hold
    // nothing. The device is handed over once that millisecond has passed.
    while (SDL_GetTicks64() == 0) {
        SDL_Delay(1);
    }
    return Opened::Yes;
}

float boundedPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, Audio::kMinPitch, Audio::kMaxPitch) : 1.0f;
}

// The length of a sound file read from its own header and stream, for runs without a device,
// where the mixer cannot load it; 0 when it cannot be read.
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
    SDL_AudioSpec layout;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.string().c_str(), &layout, &buffer, &bytes) == nullptr) {
        return 0;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(layout.format) / 8 * layout.channels;
    return frameBytes > 0 && layout.freq > 0 ? static_cast<double>(bytes / frameBytes) / layout.freq : 0.0;
}

} // namespace

struct Audio::Clip {
    explicit Clip(double length) : seconds(length) {}
    ~Clip() {
        if (chunk != nullptr) {
            mixer().FreeChunk(chunk);
        }
    }
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // Null until the device is open (or when it could not take the clip): a silent clip.
    Mix_Chunk* chunk = nullptr;
    // The samples of a resampled clip; an original's chunk owns its samples itself.
    std::vector<Uint8> samples;
    double seconds;
};

struct Audio::Impl {
    enum class Device { Closed, Opening, Open };
    // A play made while the device opens, started once it is open.
    struct Waiting {
        Voice voice;
        float volume;
        bool loop;
        Uint64 madeAt;
    };

    const Log& log;
    std::filesystem::path folder;
    Device device = Device::Closed;
    std::thread opener;
    std::atomic<bool> openerDone = false;
    Opened opened = Opened::NoDevice;
    std::string whyNot;
    bool paused = false;
    int frequency = kFrequency;
    Uint16 format = AUDIO_F32SYS;
    int channels = 2;
    // Which play owns each mixer channel, so a finished voice never controls the next one.
    std::vector<std::uint64_t> channelSerial;
    std::uint64_t nextSerial = 1;
    // Keyed by file name and pitch in thousandths; a null entry remembers a file that failed.
    std::map<std::pair<std::string, int>, std::unique_ptr<Clip>> clips;
    std::vector<Waiting> waiting;
    // The channels that plays made while the device opened were given, by serial.
    std::map<std::uint64_t, int> channelOfWaited;

    Impl(const Log& l, std::filesystem::path f) : log(l), folder(std::move(f)) {}

    bool open() const { return device == Device::Open; }

    std::size_t frameBytes() const {
        return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    }
    double secondsOf(std::size_t bytes) const {
        // The integer division counts whole frames. At 44100 Hz in 16-bit stereo a frame is 4
        // bytes, so 176400 bytes last 1 second.
        return static_cast<double>(bytes / frameBytes()) / static_cast<double>(frequency);
    }

    void startOpening(std::shared_future<void> goAhead) {
        device = Device::Opening;
#ifdef __EMSCRIPTEN__
        // A page has one thread; the browser opens its audio context at once.
        opened = openDevice(whyNot);
        openerDone = true;
        return;
#endif
        opener = std::thread([this, goAhead = std::move(goAhead)] {
            if (goAhead.valid()) {
                goAhead.wait();
            }
            opened = openDevice(whyNot);
            openerDone = true;
        });
    }

    // Takes a device that finished opening into use: the clips handed out so far get their
    // samples, and the plays made meanwhile start.
    void settle() {
        if (device != Device::Opening || !openerDone) {
            return;
        }
        if (opener.joinable()) {
            opener.join();
        }
        adopt(opened, whyNot);
    }

    void adopt(Opened result, const std::string& why) {
        if (result != Opened::Yes) {
            device = Device::Closed;
            waiting.clear();
            if (result == Opened::NoMixer) {
                log.error("Sound is off: " + why);
            } else {
                log.warning("No audio device: sound is off");
            }
            return;
        }
        device = Device::Open;
        mixer().QuerySpec(&frequency, &format, &channels);
        mixer().AllocateChannels(std::max(mixer().AllocateChannels(-1), kInitialChannels));
        // Originals first: a clip at another pitch is resampled from its original's samples.
        for (const bool originals : {true, false}) {
            for (auto& [key, clip] : clips) {
                if (clip != nullptr && clip->chunk == nullptr && (key.second == kPitchSteps) == originals) {
                    loadSamples(key.first, key.second, *clip);
                }
            }
        }
        startWaitingPlays();
    }

    void startWaitingPlays() {
        const Uint64 now = SDL_GetTicks64();
        for (const Waiting& w : waiting) {
            const bool ended =
                !w.loop && static_cast<double>(now - w.madeAt) >= w.voice.clip->seconds * 1000.0;
            if (ended) {
                continue;
            }
            const Voice started = start(*w.voice.clip, w.volume, w.loop, w.voice.serial);
            if (started.channel >= 0) {
                channelOfWaited[w.voice.serial] = started.channel;
            }
        }
        waiting.clear();
    }

    void closeDevice() {
        if (device == Device::Opening && opener.joinable()) {
            opener.join();
            device = opened == Opened::Yes ? Device::Open : Device::Closed;
        }
        if (device == Device::Open) {
            // Freeing a clip halts the channels playing it.
            clips.clear();
            mixer().CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool loadOriginal(const std::string& name, Clip& clip) {
        const std::filesystem::path path = folder / name;
        Mix_Chunk* chunk = mixer().LoadWAV_RW(SDL_RWFromFile(path.string().c_str(), "rb"), 1);
        if (chunk == nullptr) {
            log.error("Sound clip file " + path.string() + " could not be read: " + Mix_GetError());
            return false;
        }
        clip.chunk = chunk;
        clip.seconds = secondsOf(chunk->alen);
        return true;
    }

    // Playing samples recorded at rate f·pitch as if they were at rate f raises the pitch by
    // `pitch` and shortens the sound by the same factor.
    bool resample(const std::string& name, const Clip& original, int pitchSteps, Clip& clip) {
        const int sourceRate =
            static_cast<int>(std::lround(static_cast<double>(frequency) * pitchSteps / kPitchSteps));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sourceRate, format,
                              static_cast<Uint8>(channels), frequency) < 0) {
            log.error("Sound clip " + name + " cannot be resampled: " + SDL_GetError());
            return false;
        }
        cvt.len = static_cast<int>(original.chunk->alen);
        std::vector<Uint8> samples(static_cast<std::size_t>(cvt.len) *
                                   static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(samples.data(), original.chunk->abuf, original.chunk->alen);
        cvt.buf = samples.data();
        if (SDL_ConvertAudio(&cvt) < 0) {
            log.error("Sound clip " + name + " cannot be resampled: " + SDL_GetError());
            return false;
        }
        const std::size_t bytes = static_cast<std::size_t>(cvt.len_cvt) / frameBytes() * frameBytes();
        samples.resize(bytes);
        samples.shrink_to_fit();
        Mix_Chunk* chunk = mixer().QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
        if (chunk == nullptr) {
            log.error("Sound clip " + name + " cannot be resampled: " + Mix_GetError());
            return false;
        }
        clip.chunk = chunk;
        clip.samples = std::move(samples);
        clip.seconds = secondsOf(bytes);
        return true;
    }

    // Gives a clip its samples on the open device; a clip that cannot take them stays silent.
    void loadSamples(const std::string& name, int pitchSteps, Clip& clip) {
        if (pitchSteps == kPitchSteps) {
            loadOriginal(name, clip);
        } else if (const Clip* original = find(name, kPitchSteps); original && original->chunk) {
            resample(name, *original, pitchSteps, clip);
        }
    }

    // A new clip: its samples on an open device, else its length from the file. A clip at
    // another pitch comes from its original, so a bad file is reported once.
    std::unique_ptr<Clip> make(const std::string& name, int pitchSteps) {
        if (pitchSteps != kPitchSteps) {
            const Clip* original = find(name, kPitchSteps);
            if (original == nullptr) {
                return nullptr;
            }
            auto clip = std::make_unique<Clip>(original->seconds * kPitchSteps / pitchSteps);
            if (!open()) {
                return clip;
            }
            return original->chunk != nullptr && resample(name, *original, pitchSteps, *clip)
                       ? std::move(clip)
                       : nullptr;
        }
        const std::filesystem::path path = folder / name;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) {
            log.error("Sound clip file not found: " + path.string());
            return nullptr;
        }
        if (open()) {
            auto clip = std::make_unique<Clip>(0.0);
            return loadOriginal(name, *clip) ? std::move(clip) : nullptr;
        }
        const double seconds = secondsInFile(path);
        if (seconds <= 0) {
            log.error("Sound clip file " + path.string() + " could not be read");
            return nullptr;
        }
        return std::make_unique<Clip>(seconds);
    }

    const Clip* find(const std::string& name, int pitchSteps) {
        const auto key = std::make_pair(name, pitchSteps);
        if (auto it = clips.find(key); it != clips.end()) {
            return it->second.get();
        }
        std::unique_ptr<Clip> made = make(name, pitchSteps);
        return clips.emplace(key, std::move(made)).first->second.get();
    }

    // A channel that plays nothing, growing the mixer's set when all are busy. The set is shared
    // with any other Audio of the process, so it is only ever grown.
    int freeChannel() {
        const int count = mixer().AllocateChannels(-1);
        channelSerial.resize(std::max(channelSerial.size(), static_cast<std::size_t>(count)), 0);
        for (int channel = 0; channel < count; ++channel) {
            if (mixer().Playing(channel) == 0) {
                return channel;
            }
        }
        if (count >= kMaxChannels) {
            return -1;
        }
        const int grown = std::min(std::max(count * 2, kInitialChannels), kMaxChannels);
        mixer().AllocateChannels(grown);
        channelSerial.resize(static_cast<std::size_t>(grown), 0);
        return count;
    }

    Voice start(const Clip& clip, float volume, bool loop, std::uint64_t serial) {
        const int channel = freeChannel();
        if (channel < 0) {
            return {};
        }
        // The volume goes on before the sound starts so its first samples are not too loud.
        mixer().Volume(channel, mixVolume(volume));
        if (mixer().PlayChannelTimed(channel, clip.chunk, loop ? -1 : 0, -1) < 0) {
            log.error(std::string("Sound could not start: ") + Mix_GetError());
            return {};
        }
        if (paused) {
            mixer().Pause(channel);
        }
        channelSerial[static_cast<std::size_t>(channel)] = serial;
        return {channel, serial, &clip};
    }

    Voice wait(const Clip& clip, float volume, bool loop) {
        const Voice voice{-1, nextSerial++, &clip};
        waiting.push_back({voice, volume, loop, SDL_GetTicks64()});
        return voice;
    }

    Waiting* waitingPlay(Voice voice) {
        const auto found = std::find_if(waiting.begin(), waiting.end(),
                                        [&](const Waiting& w) { return w.voice.serial == voice.serial; });
        return found != waiting.end() ? &*found : nullptr;
    }

    // The channel of a voice that still owns it, or -1. The mixer's channels are shared by every
    // Audio of the process (tests make several), so the channel must also still hold the clip.
    int channelOf(Voice voice) const {
        int channel = voice.channel;
        if (channel < 0) {
            const auto waited = channelOfWaited.find(voice.serial);
            channel = waited != channelOfWaited.end() ? waited->second : -1;
        }
        const bool owned = open() && channel >= 0 && channel < static_cast<int>(channelSerial.size()) &&
                           channelSerial[static_cast<std::size_t>(channel)] == voice.serial &&
                           voice.clip->chunk != nullptr && mixer().GetChunk(channel) == voice.clip->chunk;
        return owned ? channel : -1;
    }
};

Audio::Audio(const Log& log, std::filesystem::path soundsFolder, bool openDevice)
    : m_impl(std::make_unique<Impl>(log, std::move(soundsFolder))) {
    if (openDevice) {
        std::string why;
        const Opened result = toad::openDevice(why);
        m_impl->adopt(result, why);
    }
}

Audio::~Audio() {
    m_impl->closeDevice();
}

void Audio::openInBackground(std::shared_future<void> goAhead) {
    if (m_impl->device == Impl::Device::Closed) {
        m_impl->startOpening(std::move(goAhead));
    }
}

void Audio::update() {
    m_impl->settle();
}

bool Audio::opening() const {
    m_impl->settle();
    return m_impl->device == Impl::Device::Opening;
}

std::filesystem::path Audio::defaultSoundsFolder() {
    return GameFiles::besideExecutable().sounds();
}

const std::filesystem::path& Audio::soundsFolder() const {
    return m_impl->folder;
}

bool Audio::available() const {
    m_impl->settle();
    return m_impl->open();
}

void Audio::setPaused(bool paused) {
    m_impl->settle();
    m_impl->paused = paused;
    if (!m_impl->open()) {
        return;
    }
    if (paused) {
        mixer().Pause(-1);
    } else {
        mixer().Resume(-1);
    }
}

bool Audio::paused() const {
    return m_impl->paused;
}

const Audio::Clip* Audio::clip(std::string_view name, float pitch) {
    m_impl->settle();
    if (name.empty()) {
        return nullptr;
    }
    const int steps = static_cast<int>(std::lround(boundedPitch(pitch) * kPitchSteps));
    return m_impl->find(std::string(name), steps);
}

double Audio::lengthOf(const Clip& clip) {
    return clip.seconds;
}

double Audio::clipSeconds(std::string_view name, float pitch) {
    const Clip* c = clip(name, pitch);
    return c != nullptr ? c->seconds : 0.0;
}

Audio::Voice Audio::play(const Clip& clip, float volume, bool loop) {
    m_impl->settle();
    switch (m_impl->device) {
    case Impl::Device::Open:
        return clip.chunk != nullptr ? m_impl->start(clip, volume, loop, m_impl->nextSerial++) : Voice{};
    case Impl::Device::Opening:
        return m_impl->wait(clip, volume, loop);
    case Impl::Device::Closed:
        break;
    }
    return {};
}

void Audio::stop(Voice voice) {
    m_impl->settle();
    std::erase_if(m_impl->waiting, [&](const Impl::Waiting& w) { return w.voice.serial == voice.serial; });
    if (const int channel = m_impl->channelOf(voice); channel >= 0) {
        mixer().HaltChannel(channel);
        m_impl->channelSerial[static_cast<std::size_t>(channel)] = 0;
    }
}

bool Audio::isPlaying(Voice voice) const {
    m_impl->settle();
    if (m_impl->waitingPlay(voice) != nullptr) {
        return true;
    }
    const int channel = m_impl->channelOf(voice);
    return channel >= 0 && mixer().Playing(channel) != 0;
}

void Audio::setVolume(Voice voice, float volume) {
    m_impl->settle();
    if (Impl::Waiting* w = m_impl->waitingPlay(voice)) {
        w->volume = volume;
    } else if (const int channel = m_impl->channelOf(voice); channel >= 0) {
        mixer().Volume(channel, mixVolume(volume));
    }
}

} // namespace toad
