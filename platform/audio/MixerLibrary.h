#pragma once

#include <SDL_mixer.h>

#include <string>

namespace toad {

// The functions of SDL_mixer the game plays its sounds with. The library is loaded the first time
// a sound device opens, not when the game starts: it brings its decoders and their libraries
// (fluidsynth, glib, jack and more), which a headless run or a tool never needs.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_GetChunk) GetChunk;
    decltype(&Mix_SetPostMix) SetPostMix;

    // The library, loaded by the first call from any thread and kept for the rest of the run;
    // null when it cannot be loaded, with `error` saying why.
    static const MixerLibrary* get(std::string& error);
};

// The loaded library, for code that runs only once a sound device opened.
const MixerLibrary& mixer();

} // namespace toad
