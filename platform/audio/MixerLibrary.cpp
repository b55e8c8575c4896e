/*
 * Fills a table of SDL_mixer function pointers, from a library opened at run time or, in a browser
 * build, from the functions linked in. Both get() and mixer() read the one result that loaded()
 * holds. Only get() checks and reports a failure; mixer() hands out the table as it is, so a
 * successful get() has to come first.
 */
#include "platform/audio/MixerLibrary.h"

#include "platform/core/SharedLibrary.h"

#include <memory>

namespace toad {

namespace {

// The name SDL_mixer 2 is installed under, for every release of it.
constexpr const char* kMixerFileName = "libSDL2_mixer-2.0.so.0";

// Keeps the library handle beside the pointers bound from it, so both last equally long.
struct LoadedMixer {
    std::unique_ptr<SharedLibrary> library;
    MixerLibrary functions{};
    std::string error;
    bool ok = false;
};

LoadedMixer load() {
    LoadedMixer loaded;
#ifdef __EMSCRIPTEN__
    // A page loads no libraries as it runs: SDL_mixer is linked in. Every function of
    // MixerLibrary is named here, or the browser build stops.
    static_assert(sizeof(MixerLibrary) == 15 * sizeof(void (*)()), "name the new function below");
    // Designated initialisers have to follow the order in which MixerLibrary declares its members.
    loaded.functions = {.OpenAudio = &Mix_OpenAudio,
                        .CloseAudio = &Mix_CloseAudio,
                        .QuerySpec = &Mix_QuerySpec,
                        .AllocateChannels = &Mix_AllocateChannels,
                        .LoadWAV_RW = &Mix_LoadWAV_RW,
                        .QuickLoad_RAW = &Mix_QuickLoad_RAW,
                        .FreeChunk = &Mix_FreeChunk,
                        .PlayChannelTimed = &Mix_PlayChannelTimed,
                        .HaltChannel = &Mix_HaltChannel,
                        .Playing = &Mix_Playing,
                        .Volume = &Mix_Volume,
                        .Pause = &Mix_Pause,
                        .Resume = &Mix_Resume,
                        .GetChunk = &Mix_GetChunk,
                        .SetPostMix = &Mix_SetPostMix};
    loaded.ok = true;
    return loaded;
#endif
    loaded.library = SharedLibrary::open(kMixerFileName, loaded.error);
    if (!loaded.library) {
        return loaded;
    }
    const SharedLibrary& l = *loaded.library;
    MixerLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    // The chain stops at the first function that fails to bind: ok is then false, the pointers
    // after it stay null, and no later bind touches the error.
    loaded.ok =
        l.bind(f.OpenAudio, "Mix_OpenAudio", e) && l.bind(f.CloseAudio, "Mix_CloseAudio", e) &&
        l.bind(f.QuerySpec, "Mix_QuerySpec", e) && l.bind(f.AllocateChannels, "Mix_AllocateChannels", e) &&
        l.bind(f.LoadWAV_RW, "Mix_LoadWAV_RW", e) && l.bind(f.QuickLoad_RAW, "Mix_QuickLoad_RAW", e) &&
        l.bind(f.FreeChunk, "Mix_FreeChunk", e) && l.bind(f.PlayChannelTimed, "Mix_PlayChannelTimed", e) &&
        l.bind(f.HaltChannel, "Mix_HaltChannel", e) && l.bind(f.Playing, "Mix_Playing", e) &&
        l.bind(f.Volume, "Mix_Volume", e) && l.bind(f.Pause, "Mix_Pause", e) &&
        l.bind(f.Resume, "Mix_Resume", e) && l.bind(f.GetChunk, "Mix_GetChunk", e) &&
        l.bind(f.SetPostMix, "Mix_SetPostMix", e);
    return loaded;
}

const LoadedMixer& loaded() {
    // The language runs this initialiser once, and threads arriving meanwhile wait for it. A
    // failed load is kept too, so later calls get the same error without another try.
    static const LoadedMixer mixer = load();
    return mixer;
}

} // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    if (!loaded().ok) {
        error = loaded().error;
        return nullptr;
    }
    return &loaded().functions;
}

const MixerLibrary& mixer() {
    return loaded().functions;
}

} // namespace toad
