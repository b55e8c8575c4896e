#ifdef __EMSCRIPTEN__

#include "platform/browser/BrowserLoop.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneDump.h"
#include "platform/ui/UIRect.h"

#include <emscripten.h>

#include <string>

// The page learns each frame's duration in milliseconds (BrowserLibrary.js).
extern "C" void toad_frame_done(double milliseconds);

namespace toad {

namespace {

struct PageLoop {
    const Engine* engine = nullptr;
    std::function<bool()> frame;
    std::string lastAnswer; // kept until the next question, the page reads it as a C string
};

PageLoop& pageLoop() {
    static PageLoop loop;
    return loop;
}

void onAnimationFrame() {
    PageLoop& loop = pageLoop();
    const double start = emscripten_get_now();
    const bool goOn = loop.frame();
    const double took = emscripten_get_now() - start;
    toad_frame_done(took);
    if (!goOn) {
        emscripten_cancel_main_loop();
    }
}

} // namespace

void runOnAnimationFrames(const Engine& engine, std::function<bool()> frame) {
    pageLoop().engine = &engine;
    pageLoop().frame = std::move(frame);
    // Frame rate 0: the browser's own animation frames. The last argument leaves this call by an
    // exception the page catches, without unwinding the caller's stack.
    emscripten_set_main_loop(onAnimationFrame, 0, 1);
}

} // namespace toad

// The page's view of the running game: the live scene as the headless build's --dump-scene
// writes it. Empty while no game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* toad_dump_scene() {
    toad::PageLoop& loop = toad::pageLoop();
    if (loop.engine == nullptr) {
        return "";
    }
    const toad::Engine& engine = *loop.engine;
    loop.lastAnswer = toad::dumpScene(engine.scene(), engine.time().frame, engine.time().sinceLoad);
    return loop.lastAnswer.c_str();
}

// Where a control shows, for a page that taps it: the centre of the named active object's
// rectangle on the 1280x720 canvas (y up) as "[x,y]". Empty when no active control has the name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* toad_control_centre(const char* name) {
    toad::PageLoop& loop = toad::pageLoop();
    loop.lastAnswer.clear();
    if (loop.engine == nullptr) {
        return "";
    }
    const toad::Object* control = loop.engine->scene().findByName(name);
    const toad::UIRect* rect = control != nullptr ? control->getComponent<toad::UIRect>() : nullptr;
    if (rect == nullptr || !control->activeInHierarchy()) {
        return "";
    }
    const toad::Vec2 centre = rect->canvasRect().centre();
    loop.lastAnswer = "[" + std::to_string(centre.x) + "," + std::to_string(centre.y) + "]";
    return loop.lastAnswer.c_str();
}

#endif
