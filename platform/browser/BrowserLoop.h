#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>

namespace toad {

class Engine;

// Hands the game's frames to the page: `frame` runs on each of the browser's animation frames
// until it returns false. Does not return: the page owns the loop from here on, and what lives on
// the caller's stack stays alive for it. The page may read `engine`'s scene as JSON
// (toad_dump_scene) and learns the time each frame took (Module.toadFrameDone).
void runOnAnimationFrames(const Engine& engine, std::function<bool()> frame);

} // namespace toad

#endif
