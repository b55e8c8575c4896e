#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>

namespace toad {

class Log;

// The sound device and the clips it plays.
//
// The device opens in the constructor (`openDevice`), on a worker thread once asked
// (openInBackground: a window's first frame does not wait for it), or never (headless runs).
// Without a device, and while it opens, every clip is known with its length (read from its file)
// and everything else works; plays made while it opens start once it is open, where they have
// not ended by then. When there is no device, one line says so and the game goes on silent.
//
// Clips are files under the sounds folder (assets/sounds of the game), loaded once and kept in
// the device's sample format. A clip at a pitch other than 1 is resampled once when first asked
// for and kept beside the original, so playing it costs nothing more than playing the original.
class Audio {
  public:
    // A clip ready to play at one pitch; owned by the Audio and alive as long as it is.
    struct Clip;
    // One playing sound. It reads as stopped once its sound ended or its channel went to another.
    // A play made while the device opens has no channel until the device is open.
    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;
        const Clip* clip = nullptr;
    };

    // Pitches are kept within these bounds: a slower clip is a longer buffer.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 10.0f;

    explicit Audio(const Log& log, std::filesystem::path soundsFolder = defaultSoundsFolder(),
                   bool openDevice = true);
    // Waits for a device still opening, then closes it.
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts opening the device on a worker thread, for an Audio made without one. The device is
    // taken into use by the first call after it opened (the engine calls update() every frame).
    // A valid `goAhead` holds the worker until it is ready, so what is asked of the Audio meanwhile
    // is known to be asked while the device opens (a page has no worker: there it is not waited for).
    void openInBackground(std::shared_future<void> goAhead = {});
    void update();
    // True while the worker opens the device.
    bool opening() const;

    static std::filesystem::path defaultSoundsFolder();
    const std::filesystem::path& soundsFolder() const;

    // True when a device is open; false means nothing is heard.
    bool available() const;
    // Pauses every sound while the window is hidden or unfocused; resumes after.
    void setPaused(bool paused);
    bool paused() const;

    // The clip `name` at `pitch` (clamped to [kMinPitch, kMaxPitch]), with or without a device;
    // null when the file is missing or unreadable, which is logged at error level once per file.
    const Clip* clip(std::string_view name, float pitch = 1.0f);
    // Seconds the clip lasts when played.
    static double lengthOf(const Clip& clip);
    // Seconds the clip `name` lasts at `pitch`, with or without a device (headless runs keep
    // the state of their sounds as a window would); 0 when the file is missing or unreadable.
    double clipSeconds(std::string_view name, float pitch);

    // Plays a clip from its start at `volume` (clamped to [0, 1]), looping until stopped or once.
    Voice play(const Clip& clip, float volume, bool loop);
    void stop(Voice voice);
    bool isPlaying(Voice voice) const;
    void setVolume(Voice voice, float volume);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace toad
