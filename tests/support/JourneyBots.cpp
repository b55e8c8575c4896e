#include "tests/support/JourneyBots.h"

#include "encounters/NPCManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "run/Death.h"
#include "run/Score.h"
#include "run/ZhabaController.h"

#include <cmath>
#include <optional>
#include <set>

namespace toad::bots {
namespace {

// The game's own frame, which the players' taps are counted in.
constexpr double kGameFrame = 1.0 / 60;
// The careful player taps when the cactus is this many seconds of riding ahead: the jump then
// carries the toad over it near the top of its arc.
constexpr double kLeadSeconds = 0.7;
constexpr int kPlayFrame = 10;
// A player reads a line of a dialogue in a third of a second.
constexpr double kReadSeconds = 1.0 / 3;

// A press of `frames` game frames from `now` on: the last moment it is still held. Half a frame
// short, so that at the game's own step it lasts exactly that many frames.
double tapUntil(double now, int frames) {
    return now + (frames - 0.5) * kGameFrame;
}

struct Cactus {
    float x = 0;
    float ahead = 1e9f;
};

// The nearest cactus still ahead of the toad; none when there is none.
std::optional<Cactus> nextCactus(const Scene& scene, const Object& toad) {
    std::optional<Cactus> nearest;
    for (Death* hazard : scene.componentsOf<Death>()) {
        if (hazard->isHead || !hazard->object().activeInHierarchy()) {
            continue;
        }
        const float x = hazard->object().position().x;
        const float ahead = x - toad.position().x;
        if (ahead > 0 && (!nearest || ahead < nearest->ahead)) {
            nearest = Cactus{x, ahead};
        }
    }
    return nearest;
}

// The moment the careful player jumps: riding, with a cactus a lead's time ahead.
std::optional<Cactus> cactusDue(const View& v) {
    if (!v.zh.isPlaying || !v.zh.clipMode) {
        return std::nullopt;
    }
    const auto cactus = nextCactus(v.scene, v.toad);
    if (cactus && cactus->ahead < v.zh.curSpeed * kLeadSeconds) {
        return cactus;
    }
    return std::nullopt;
}

// The control of an open dialogue that moves it on: the next line, or the second answer (the
// altar's "Ride on": a player on a journey does not stay to pray).
Button* shownDialogueControl(const Scene& scene) {
    for (const char* name : {"DialogNextButton", "ChoiceSecondButton"}) {
        Object* control = scene.findByName(name);
        if (control != nullptr && control->activeInHierarchy()) {
            return control->getComponent<Button>();
        }
    }
    return nullptr;
}

// Adds the cacti now behind the toad to `passed`.
void countPassed(const Scene& scene, const Object& toad, std::set<float>& passed) {
    for (Death* hazard : scene.componentsOf<Death>()) {
        if (!hazard->isHead && hazard->object().activeInHierarchy() &&
            hazard->object().position().x < toad.position().x) {
            passed.insert(hazard->object().position().x);
        }
    }
}

} // namespace

Hands idle() {
    return [](const View&) { return false; };
}

Hands steadyTapper() {
    constexpr double kEvery = 1.5;
    return [nextTap = kEvery, heldUntil = -1.0](const View& v) mutable {
        if (v.seconds >= nextTap) {
            heldUntil = tapUntil(v.seconds, 4);
            nextTap += kEvery;
        }
        return v.seconds <= heldUntil;
    };
}

Hands careful() {
    return [heldUntil = -1.0](const View& v) mutable {
        if (v.seconds <= heldUntil) {
            return true;
        }
        if (cactusDue(v)) {
            heldUntil = tapUntil(v.seconds, 3);
            return true;
        }
        return false;
    };
}

Hands lateWatcher(double lateSeconds) {
    return [=, cues = 0, lastCue = std::optional<float>(), tapAt = -1.0,
            heldUntil = -1.0](const View& v) mutable {
        if (const auto cactus = cactusDue(v); cactus && cactus->x != lastCue) {
            lastCue = cactus->x;
            // One cue in five goes by unseen.
            if (++cues % 5 != 0) {
                tapAt = v.seconds + lateSeconds;
            }
        }
        if (tapAt >= 0 && v.seconds >= tapAt) {
            heldUntil = tapUntil(v.seconds, 4);
            tapAt = -1;
        }
        return v.seconds <= heldUntil;
    };
}

Hands hoppingWatcher() {
    return [watch = lateWatcher(), hop = steadyTapper()](const View& v) mutable {
        const bool watched = watch(v); // both keep count of the time, whichever presses
        return hop(v) || watched;
    };
}

Hands longSpins() {
    return [](const View& v) { return v.seconds >= 1 && std::fmod(v.seconds - 1, 3.0) < 1.5; };
}

const std::vector<Player>& everyPlayer() {
    static const std::vector<Player> players{
        {"idle", idle},
        {"steady tapper", steadyTapper},
        {"late watcher", [] { return lateWatcher(); }},
        {"long spins", longSpins},
        {"hopping watcher", hoppingWatcher},
    };
    return players;
}

const Player* playerNamed(const std::string& name) {
    for (const Player& player : everyPlayer()) {
        if (player.name == name) {
            return &player;
        }
    }
    return nullptr;
}

Ride rideJourney(Engine& engine, Hands hands, float dt, double maxSeconds) {
    Ride ride;
    const Scene* run = &engine.scene();
    const std::string runScene = run->name();
    const Object& toad = *run->findWithTag("Player");
    const auto& zh = *toad.getComponent<ZhabaController>();
    Button& play = *run->findByName("PlayButton")->getComponent<Button>();
    ride.input = std::to_string(kPlayFrame) + " tap PlayButton\n";
    const Score& score = *toad.getComponent<Score>();
    int lives = zh.hpLeft;
    const NPCManager* characters = toad.getComponent<NPCManager>();
    bool fighting = false;
    std::set<float> passed; // by where they stand: removed objects leave their memory to others
    bool held = false;
    Button* tapped = nullptr; // a control pressed last frame, released in this one
    double nextRead = 0;
    double started = 0;
    for (int frame = 0;; ++frame) {
        const double now = frame * static_cast<double>(dt);
        if (frame > kPlayFrame && now - started > maxSeconds) {
            break;
        }
        engine.input().beginFrame();
        // As the input file's tap: a press in one frame and the release in the next.
        if (frame == kPlayFrame) {
            play.press();
            started = now;
        } else if (frame == kPlayFrame + 1) {
            play.release();
        }
        if (tapped != nullptr) {
            tapped->release();
            tapped = nullptr;
        } else if (Button* talk = shownDialogueControl(*run); talk != nullptr && now >= nextRead) {
            talk->press();
            tapped = talk;
            ride.input += std::to_string(frame) + " tap " + talk->object().name() + "\n";
            nextRead = now + kReadSeconds;
        }
        if (frame > kPlayFrame + 1) {
            const bool hold = hands(View{now - started, *run, toad, zh});
            if (hold != held) {
                hold ? engine.input().keyDown(Input::space()) : engine.input().keyUp(Input::space());
                ride.input += std::to_string(frame) + (hold ? " down Space\n" : " up Space\n");
                held = hold;
            }
        }
        engine.frame(dt);
        ride.seconds = now + dt - started;
        // The arrival replaces the run with the map, toad and all.
        if (engine.scene().name() != runScene) {
            ride.arrived = true;
            break;
        }
        // A fight ends when the toad leaves the boss's dunes: the win.
        const bool fightingNow =
            characters != nullptr && (characters->boxFightRunning() || characters->pepeFightRunning());
        ride.bossesBeaten += fighting && !fightingNow;
        fighting = fightingNow;
        countPassed(*run, toad, passed);
        ride.cactiPassed = static_cast<int>(passed.size());
        if (frame > kPlayFrame + 1 && zh.hpLeft < lives) {
            ride.hitsAt.push_back(static_cast<int>(score.distance));
        }
        lives = zh.hpLeft;
        if (zh.stopPlay) {
            ride.ended = true;
            break;
        }
    }
    if (held) {
        engine.input().keyUp(Input::space());
    }
    return ride;
}

} // namespace toad::bots
