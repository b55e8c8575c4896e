// Index: messages and failures; the pause, scripted input and the notices (Controls,
// applyScriptedEvents, showNotices); what a run leaves behind (writeOutputs); the headless run;
// the game in a window (WindowLoop, runWindow); starting up (refusedOutput, lockDataFolder,
// startLog); replays (loadReplay, replayHeadless, sessionKeeper); runGame.

#include "platform/app/Game.h"

#include "platform/app/CommandLine.h"
#include "platform/app/ControlPress.h"
#include "platform/app/FocusPause.h"
#include "platform/app/InputScript.h"
#include "platform/app/PlayerControls.h"
#include "platform/app/PlayerTexts.h"
#include "platform/app/ReplayPlayer.h"
#include "platform/app/ReplayWatch.h"
#include "platform/audio/Audio.h"
#include "platform/browser/BrowserLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneDump.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "platform/input/GamePads.h"
#include "platform/log/Printable.h"
#include "platform/render/Renderer.h"
#include "platform/replay/Fingerprint.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayStore.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Scrollbar.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace toad {

namespace {

// Finger ids are masked to 31 bits and so are never negative, which keeps -1 free for the mouse.
constexpr int kMousePointer = -1;

// Writes a message to standard error, line by line, with any control byte of the names and paths it
// quotes escaped.
void report(const std::string& message) {
    std::size_t start = 0;
    const char* lead = "toad: ";
    for (;;) {
        const std::size_t end = message.find('\n', start);
        std::fprintf(stderr, "%s%s\n", lead, printable(message.substr(start, end - start)).c_str());
        if (end == std::string::npos) {
            return;
        }
        start = end + 1;
        lead = "";
    }
}

int fail(const std::string& message, bool showUsage = false) {
    report(message);
    if (showUsage) {
        std::fprintf(stderr, "%s\n", CommandLine::usage());
    }
    return 2;
}

// The game stops or goes on as the pause says: sound with it; keys and pointers held when the
// window went away are let go.
void followPause(Engine& engine, const FocusPause& pause, bool wasRunning) {
    if (pause.running() == wasRunning) {
        return;
    }
    engine.audio().setPaused(!pause.running());
    if (!pause.running()) {
        engine.input().releaseAll();
        engine.flush();
    }
}

// The controllers, the keyboard's focus ring and the pause, frame by frame: shared by the window
// and headless runs, so an input file plays the same in both.
struct Controls {
    std::unique_ptr<GamePads> pads; // null when no controller can be read
    PlayerControls player;
    FocusPause pause;
    std::optional<float> scriptedStep; // an input file's own time step, once it gives one

    // A controller that went away pauses the game.
    void followPads(Engine& engine) {
        if (pads && pads->takeLost()) {
            const bool wasRunning = pause.running();
            player.padLost(pause);
            followPause(engine, pause, wasRunning);
        }
    }
    // The keys, buttons and the ring, once this frame's input is in.
    void beforeFrame(Engine& engine) {
        followPads(engine);
        if (!pause.running()) {
            return;
        }
        const bool wasRunning = pause.running();
        player.beforeFrame(engine, pause);
        followPause(engine, pause, wasRunning);
    }
};

// Feeds one frame's scripted events: keys to the input, controller buttons to the game's own
// controller, presses to controls found by name, the window's comings and goings to the pause.
// A key, button or press that ends a pause goes no further.
void applyScriptedEvents(Engine& engine, const InputScript& script, long long frame, Controls& controls) {
    FocusPause& pause = controls.pause;
    for (const InputEvent& e : script.eventsAt(frame)) {
        const bool wasRunning = pause.running();
        switch (e.kind) {
        case InputEvent::Kind::WindowAway:
            pause.windowAway();
            break;
        case InputEvent::Kind::WindowBack:
            pause.windowBack();
            break;
        case InputEvent::Kind::KeyDown:
            if (!pause.pressed()) {
                engine.input().keyDown(e.key);
            }
            break;
        case InputEvent::Kind::KeyUp:
            engine.input().keyUp(e.key);
            break;
        case InputEvent::Kind::Swallow:
            engine.input().swallow(e.key);
            break;
        case InputEvent::Kind::Step:
            controls.scriptedStep = e.step;
            break;
        case InputEvent::Kind::PadDown:
        case InputEvent::Kind::PadUp:
            if (controls.pads) {
                // Through SDL, as a real controller's button comes; a press that resumes is spent.
                const bool down = e.kind == InputEvent::Kind::PadDown;
                controls.pads->setVirtual(e.pad, down);
                if (down && pause.pressed()) {
                    SDL_PumpEvents();
                    SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
                } else {
                    controls.pads->pump(engine.input());
                }
            }
            break;
        case InputEvent::Kind::Press:
            if (!pause.pressed()) {
                applyInputEvent(engine, e, "input file, frame " + std::to_string(frame));
            }
            break;
        case InputEvent::Kind::Release:
        case InputEvent::Kind::Cancel:
            applyInputEvent(engine, e, "input file, frame " + std::to_string(frame));
            break;
        }
        followPause(engine, pause, wasRunning);
    }
}

// A controller of the game's own for an input file that names controller buttons.
bool plugInScriptPad(Engine& engine, const InputScript& script, Controls& controls, std::string& error) {
    if (!script.usesPad()) {
        return true;
    }
    if (!controls.pads) {
        controls.pads = GamePads::start(error);
        if (!controls.pads) {
            error = "the input file names controller buttons, but controllers cannot be read: " + error;
            return false;
        }
    }
    if (!controls.pads->attachVirtual(error)) {
        return false;
    }
    // Its arrival comes through SDL's queue like a real pad's.
    controls.pads->pump(engine.input());
    return true;
}

// The pause, and while progress cannot be saved the player is told so on screen, not only in the log.
void showNotices(Engine& engine, Renderer& renderer, const Controls& controls, const PlayerTexts& texts) {
    const Settings& settings = engine.settings();
    renderer.setNotice(controls.pause.paused() ? texts.pausedNotice(settings) : "");
    renderer.setFocusRing(controls.player.ringRect(engine.scene()));
    renderer.setSaveNotice(texts.saveNotice(settings, engine.saveTrouble()));
}

// The screenshot and the scene dump asked for; `renderer` is null only when no screenshot is.
bool writeOutputs(Engine& engine, Renderer* renderer, const CommandLine& c) {
    bool ok = true;
    std::string error;
    if (!c.screenshot.empty() && !renderer->screenshot(c.screenshot, error)) {
        report(c.screenshot.string() + ": cannot write the screenshot: " + error);
        ok = false;
    }
    if (!c.dumpScene.empty()) {
        const std::string dump = dumpScene(engine.scene(), engine.time().frame, engine.time().sinceLoad);
        if (!writeFileAtomically(c.dumpScene, dump, error)) {
            report(c.dumpScene.string() + ": cannot write the scene dump: " + error);
            ok = false;
        }
    }
    return ok;
}

// Headless, a recording the game asks to watch plays to its end between two frames; nothing of
// it reaches the game.
void watchAtOnce(Engine& engine) {
    std::optional<Replay> replay = engine.takeWatchRequest();
    if (!replay) {
        return;
    }
    std::string error;
    const std::unique_ptr<ReplayPlayer> player =
        ReplayPlayer::startedAtRun(std::move(*replay), engine, error);
    if (!player) {
        engine.log().warning("Replay: " + error);
        return;
    }
    while (player->step()) {
    }
    engine.log().info("Replay watched: " + std::to_string(player->frames()) + " frames");
}

int runHeadless(Engine& engine, const CommandLine& c, const InputScript& script, const PlayerTexts& texts) {
    // Drawing changes nothing in the game: a headless run draws only the frame it keeps, and
    // without a screenshot to keep it starts no renderer at all.
    std::unique_ptr<Renderer> renderer;
    if (!c.screenshot.empty()) {
        std::string error;
        renderer = Renderer::createHeadless(engine.log(), error);
        if (!renderer) {
            return fail("cannot start the software renderer: " + error);
        }
        renderer->useGameFiles(engine.files());
    }
    Controls controls;
    std::string error;
    if (!plugInScriptPad(engine, script, controls, error)) {
        return fail(error);
    }
    long long frame = 0;
    for (; frame < *c.frames && !engine.quitRequested(); ++frame) {
        engine.input().beginFrame();
        applyScriptedEvents(engine, script, frame, controls);
        controls.beforeFrame(engine);
        if (controls.pause.running()) {
            engine.frame(controls.scriptedStep.value_or(c.dt));
            controls.pause.frameStepped();
            watchAtOnce(engine);
        }
    }
    if (renderer) {
        showNotices(engine, *renderer, controls, texts);
        renderer->render(engine.scene());
    }
    const bool written = writeOutputs(engine, renderer.get(), c);
    engine.flush();
    return written ? 0 : 1;
}

// The game in a window: owns what it plays with, since in the browser it outlives runGame.
class WindowLoop {
  public:
    WindowLoop(std::unique_ptr<Engine> engine, std::unique_ptr<Renderer> renderer, CommandLine c,
               InputScript script, const PlayerTexts& texts)
        : m_ownedEngine(std::move(engine)), m_ownedRenderer(std::move(renderer)), m_engine(*m_ownedEngine),
          m_renderer(*m_ownedRenderer), m_options(std::move(c)), m_script(std::move(script)), m_texts(texts) {
        std::string error;
        m_controls.pads = GamePads::start(error);
        if (!m_controls.pads) {
            m_engine.log().warning("Game controllers cannot be read: " + error);
        }
    }

    // An input file that names controller buttons gets the game's own controller; false when
    // it cannot be plugged in.
    bool plugInPad(std::string& error) { return plugInScriptPad(m_engine, m_script, m_controls, error); }

    // Runs the frames until the window closes; returns the exit code.
    int run() {
        startWatching(); // --replay: the recording first, then the game
        m_last = SDL_GetPerformanceCounter();
        while (step()) {
            if (!m_controls.pause.running()) {
                SDL_Delay(50); // away or waiting for a press: no stepping, no sound
            }
        }
        return finish();
    }

#ifdef __EMSCRIPTEN__
    // Hands the frames to the page and returns to it at once, by an exception the page catches.
    // The stack unwinds on the way, so the loop must live on the heap: it lives as long as the page.
    static void runInPage(std::unique_ptr<WindowLoop> owned) {
        WindowLoop* loop = owned.release();
        loop->m_last = SDL_GetPerformanceCounter();
        runOnAnimationFrames(loop->m_engine, [loop] {
            if (loop->step()) {
                return true;
            }
            loop->finish();
            return false;
        });
    }
#endif

  private:
    // One pass: the events, the game's frame unless paused, and the drawing. False once the game
    // is to close.
    bool step() {
        m_engine.input().beginFrame();
        handleEvents();
        if (m_quit) {
            return false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float real = static_cast<float>(static_cast<double>(now - m_last) / m_frequency);
        m_last = now;
        if (m_watch.active()) {
            return watchStep();
        }
        applyScriptedEvents(m_engine, m_script, m_frame, m_controls);
        m_controls.beforeFrame(m_engine);
        releaseHeldPointers();
        if (m_controls.pause.running()) {
            m_engine.frame(frameStep(real));
            m_controls.pause.frameStepped();
            startWatching();
        }
        showNotices(m_engine, m_renderer, m_controls, m_texts);
        m_renderer.draw(m_engine.scene());
        ++m_frame;
        if (m_engine.quitRequested() || (m_options.frames && m_frame >= *m_options.frames)) {
            return false;
        }
        m_renderer.present();
        return true;
    }

    // A frame of a recording being watched, drawn in place of the game, which waits.
    bool watchStep() {
        if (m_controls.pause.running()) {
            m_watch.frame();
        }
        showNotices(m_engine, m_renderer, m_controls, m_texts);
        m_renderer.setFocusRing(std::nullopt);
        m_renderer.setOverlay(m_watch.bar());
        m_renderer.draw(m_watch.scene());
        m_renderer.setOverlay({});
        if (m_options.frames && ++m_frame >= *m_options.frames) {
            return false;
        }
        m_renderer.present();
        return true;
    }

    void startWatching() {
        std::optional<Replay> replay = m_engine.takeWatchRequest();
        std::string error;
        if (replay && !m_watch.begin(std::move(*replay), m_engine, error)) {
            m_engine.log().warning("Replay: " + error);
        }
    }

    // An input file's steps, else --dt, else the real time the frame took, cut to the unit a
    // recording keeps (the part cut off counts towards the next frame, so no time is lost).
    float frameStep(float real) {
        if (m_controls.scriptedStep) {
            return *m_controls.scriptedStep;
        }
        if (m_options.fixedStep) {
            return m_options.dt;
        }
        m_unsteppedTime = std::min(m_unsteppedTime + real, static_cast<double>(Time::kMaxFrame));
        const float step = quantizedStep(m_unsteppedTime);
        m_unsteppedTime -= step;
        return step;
    }

    int finish() {
        m_pointers.cancelAll();
        bool written = true;
        if (m_options.frames) {
            written = writeOutputs(m_engine, &m_renderer, m_options);
            m_renderer.present();
        }
        m_engine.flush();
        return written ? 0 : 1;
    }

    // Pointers held when the window went away are let go without a click.
    void releaseHeldPointers() {
        if (!m_controls.pause.running() && m_wasRunning) {
            m_pointers.cancelAll();
        }
        m_wasRunning = m_controls.pause.running();
    }

    void windowAway() {
        const bool wasRunning = m_controls.pause.running();
        m_controls.pause.windowAway();
        followPause(m_engine, m_controls.pause, wasRunning);
    }

    // A window that comes back before the first frame (as it does while it is set up) goes
    // straight on, and its sound with it.
    void windowBack() {
        const bool wasRunning = m_controls.pause.running();
        m_controls.pause.windowBack();
        followPause(m_engine, m_controls.pause, wasRunning);
    }

    // A key, click or tap that ends the pause goes no further.
    bool spentOnPause() {
        const bool wasRunning = m_controls.pause.running();
        const bool spent = m_controls.pause.pressed();
        followPause(m_engine, m_controls.pause, wasRunning);
        return spent;
    }

    void handleEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(e.window.event);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                    toggleFullscreen();
                } else if (m_watch.active()) {
                    if (!e.key.repeat && !spentOnPause()) {
                        m_watch.key(e.key.keysym.scancode);
                    }
                } else if (!e.key.repeat && !spentOnPause()) {
                    m_engine.input().keyDown(e.key.keysym.scancode);
                }
                break;
            case SDL_KEYUP:
                m_engine.input().keyUp(e.key.keysym.scancode);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (m_watch.active() && e.button.button == SDL_BUTTON_LEFT) {
                    if (!spentOnPause()) {
                        m_watch.click(m_renderer.windowToCanvas({float(e.button.x), float(e.button.y)}));
                    }
                } else if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                           !spentOnPause()) {
                    m_controls.player.pointerUsed();
                    m_pointers.pointerDown(m_engine.scene(), kMousePointer,
                                           m_renderer.windowToCanvas({float(e.button.x), float(e.button.y)}));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    m_pointers.pointerUp(kMousePointer,
                                         m_renderer.windowToCanvas({float(e.button.x), float(e.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK) != 0) {
                    m_pointers.pointerMove(kMousePointer,
                                           m_renderer.windowToCanvas({float(e.motion.x), float(e.motion.y)}));
                }
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    scrollAtMouse(e.wheel);
                }
                break;
            case SDL_FINGERMOTION:
                m_pointers.pointerMove(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                                       m_renderer.touchToCanvas({e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_FINGERDOWN:
                if (spentOnPause()) {
                    break;
                }
                if (m_watch.active()) {
                    m_watch.click(m_renderer.touchToCanvas({e.tfinger.x, e.tfinger.y}));
                    break;
                }
                m_controls.player.pointerUsed();
                m_pointers.pointerDown(m_engine.scene(), static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                                       m_renderer.touchToCanvas({e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_FINGERUP:
                m_pointers.pointerUp(static_cast<int>(e.tfinger.fingerId & 0x7fffffff),
                                     m_renderer.touchToCanvas({e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (!spentOnPause() && m_controls.pads) {
                    m_controls.pads->handle(e, m_engine.input());
                }
                break;
            default:
                if (m_controls.pads) {
                    m_controls.pads->handle(e, m_engine.input());
                }
                break;
            }
        }
    }

    void scrollAtMouse(const SDL_MouseWheelEvent& wheel) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const float flipped = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        PointerInput::wheel(m_engine.scene(), m_renderer.windowToCanvas({float(x), float(y)}),
                            wheel.preciseY * flipped);
    }

    void handleWindowEvent(Uint8 event) {
        switch (event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            windowAway();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            windowBack();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            m_quit = true;
            break;
        default:
            break;
        }
    }

    void toggleFullscreen() {
        SDL_Window* window = m_renderer.window();
        // Reads the state from the window itself, so there is no separate flag to keep in step.
        const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    std::unique_ptr<Engine> m_ownedEngine;
    std::unique_ptr<Renderer> m_ownedRenderer; // released before the engine
    Engine& m_engine;
    Renderer& m_renderer;
    const CommandLine m_options;
    const InputScript m_script;
    const PlayerTexts& m_texts; // the game's, alive as long as the page in the browser
    PointerInput m_pointers;
    ReplayWatch m_watch;
    Controls m_controls;
    bool m_wasRunning = true;
    const double m_frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 m_last = 0;
    double m_unsteppedTime = 0;
    long long m_frame = 0;
    bool m_quit = false;
};

int runWindow(std::unique_ptr<Engine> engine, const CommandLine& c, const InputScript& script,
              const PlayerTexts& texts) {
    std::string error;
    auto renderer = Renderer::createWindow(texts.windowTitle(), engine->log(), error);
    if (!renderer) {
        return fail("cannot open a window: " + error + " (use --headless --frames N without a display)");
    }
    renderer->useGameFiles(engine->files());
    auto loop = std::make_unique<WindowLoop>(std::move(engine), std::move(renderer), c, script, texts);
    if (!loop->plugInPad(error)) {
        return fail(error);
    }
#ifdef __EMSCRIPTEN__
    WindowLoop::runInPage(std::move(loop));
#endif
    return loop->run();
}

// A screenshot or dump may only replace a regular file or take a new name: checked before the run,
// so that a wrong path costs no time, and again when the file is written.
std::optional<std::string> refusedOutput(const CommandLine& c) {
    for (const auto& [flag, path] :
         {std::pair{"--screenshot", &c.screenshot}, std::pair{"--dump-scene", &c.dumpScene}}) {
        if (path->empty()) {
            continue;
        }
        if (const std::optional<std::string> why = whyNotReplaceable(*path)) {
            return std::string(flag) + " " + path->string() + ": will not write there: " + *why;
        }
    }
    return std::nullopt;
}

// The data folder, made when missing and locked for as long as the game runs: a second game on the
// same folder is refused before it has written anything.
std::optional<DataFolderLock> lockDataFolder(std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        folder = DataFolder::defaultRoot();
    }
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot make the data folder " + folder.string() + ": " + code.message();
        return std::nullopt;
    }
    DataFolderLock::Refusal refusal{};
    return DataFolderLock::take(folder, refusal, error);
}

// The log file comes first, so that it holds what the scene's loading says. The browser keeps
// none: its data folder is copied to the page's storage after each save, and the page's console
// is there for its developers.
void startLog(Log& log, const std::filesystem::path& dataDir, const CommandLine& c) {
    log.showInfoOnTerminal(c.verbose);
#ifndef __EMSCRIPTEN__
    std::string error;
    if (!log.openFile(dataDir / "toad.log", error)) {
        log.warning(error);
    }
#else
    (void)dataDir;
#endif
}

// A recording given with --replay, read and checked against this game.
std::optional<Replay> loadReplay(const std::filesystem::path& file, std::string& error) {
    const auto text = readWholeFile(file, error);
    if (!text) {
        error = file.string() + ": cannot read the replay: " + error;
        return std::nullopt;
    }
    std::optional<Replay> replay = Replay::parse(*text, file.string(), error);
    if (!replay) {
        return std::nullopt;
    }
    const GameFiles& files = GameFiles::besideExecutable();
    if (const auto why =
            ReplayPlayer::whyNotPlayable(*replay, TOAD_VERSION, fingerprintOfFolder(files.scenes()))) {
        error = file.string() + ": " + *why;
        return std::nullopt;
    }
    return replay;
}

// `toad --headless --replay FILE`: plays the recording to its end and prints how its run ended.
int replayHeadless(const CommandLine& c) {
    std::string error;
    std::optional<Replay> replay = loadReplay(c.replay, error);
    if (!replay) {
        return fail(error);
    }
    const std::optional<ReplayResult> recorded = replay->result;
    const GameFiles& files = GameFiles::besideExecutable();
    ReplayPlayer player(std::move(*replay), files, files.scenes(), TOAD_VERSION);
    if (!player.start(error)) {
        return fail(c.replay.string() + ": " + error);
    }
    while (player.step()) {
    }
    const std::optional<ReplayResult>& played = player.result();
    if (!played) {
        return fail(c.replay.string() + ": the replay played to its end without its run ending");
    }
    std::printf("score %lld\ndistance %lld\ncoins %lld\ntoad %.9g %.9g\n", played->score, played->distance,
                played->coins, static_cast<double>(played->x), static_cast<double>(played->y));
    if (recorded && *recorded != *played) {
        report(c.replay.string() + ": the run played out otherwise than it was recorded (score " +
               std::to_string(recorded->score) + ", distance " + std::to_string(recorded->distance) +
               ", coins " + std::to_string(recorded->coins) + "): this game no longer plays it the same");
        return 1;
    }
    return 0;
}

// Every run the game reports ended is kept in the data folder (the last, and each route's best),
// and with --record in the file given too.
Engine::SessionEndListener sessionKeeper(Engine& engine, std::filesystem::path record) {
    return [&engine, record = std::move(record)](const Replay& session, const Engine::SessionEnd& end) {
        ReplayStore::keep(engine.dataFolder(), engine.log(), session, end.route);
        std::string error;
        if (!record.empty() && !writeFileAtomically(record, session.write(), error)) {
            engine.log().error("--record " + record.string() + ": cannot write the replay: " + error);
        }
    };
}

} // namespace

int runGame(const std::vector<std::string>& args, const PlayerTexts& texts) {
    std::string error;
    const auto options = CommandLine::parse(args, error);
    if (!options) {
        return fail(error, true);
    }
    if (options->help) {
        std::printf("%s\n", CommandLine::usage());
        return 0;
    }
    if (options->version) {
        std::printf("Toad of the Dunes %s\n", TOAD_VERSION);
        return 0;
    }
    if (options->headless && !options->replay.empty()) {
        return replayHeadless(*options);
    }
    std::optional<Replay> watched;
    if (!options->replay.empty()) {
        watched = loadReplay(options->replay, error);
        if (!watched) {
            return fail(error);
        }
    }
    InputScript script;
    if (!options->input.empty()) {
        auto loaded = InputScript::load(options->input, error);
        if (!loaded) {
            return fail(error);
        }
        script = std::move(*loaded);
    }
    if (const auto refused = refusedOutput(*options)) {
        return fail(*refused);
    }
    std::filesystem::path dataDir = options->dataDir;
    std::optional<DataFolderLock> lock = lockDataFolder(dataDir, error);
    if (!lock) {
        return fail(error);
    }
    if (!options->headless && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(std::string("cannot start the display: ") + SDL_GetError() +
                    " (use --headless --frames N without a display)");
    }
    int code = 0;
    {
        EngineOptions engineOptions;
        engineOptions.dataDir = dataDir;
        engineOptions.dataFolderLock = std::move(lock);
        engineOptions.seed = options->seed;
        engineOptions.developer = options->developer;
        engineOptions.gameVersion = TOAD_VERSION;
        engineOptions.webLinks = options->headless ? WebLinks::Mode::LogOnly : WebLinks::Mode::Open;
        // Headless runs play no sound. A window's device opens on a worker while the first scene
        // loads and the window comes up; what the scene starts meanwhile (its music) waits for it.
        engineOptions.openAudioDevice = false;
        auto engine = std::make_unique<Engine>(std::move(engineOptions));
        startLog(engine->log(), dataDir, *options);
        if (!options->headless) {
            engine->audio().openInBackground();
        }
        if (!engine->sceneExists(options->scene)) {
            return fail("there is no scene named '" + options->scene + "' in " +
                        engine->scenesDir().string());
        }
        if (!engine->loadScene(options->scene, &error)) {
            return fail("the scene '" + options->scene + "' is broken:\n" + error);
        }
        engine->setSessionEndListener(sessionKeeper(*engine, options->record));
        if (watched) {
            engine->requestWatch(std::move(*watched));
        }
        code = options->headless ? runHeadless(*engine, *options, script, texts)
                                 : runWindow(std::move(engine), *options, script, texts);
    }
    SDL_Quit();
    return code;
}

} // namespace toad
