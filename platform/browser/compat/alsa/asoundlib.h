#pragma once

// The browser plays sound through the page's audio context, never through ALSA: there are no
// ALSA error lines to keep off a terminal, and the handler that would keep them off has nothing to do.
typedef void (*snd_lib_error_handler_t)(const char* file, int line, const char* function, int err,
                                        const char* fmt, ...);

inline int snd_lib_error_set_handler(snd_lib_error_handler_t) {
    return 0;
}
