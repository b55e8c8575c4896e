#pragma once

// Players who ride one journey of the run scene, each with its own hands on the action button:
// they tap PLAY, read on through whatever the characters on the dunes say, and ride until the
// toad reaches the target city or loses its last life. The journey tests and the economy tool
// both ride with them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toad {

class Engine;
class Object;
class Scene;
class ZhabaController;

namespace bots {

// What a player sees in one frame of the ride.
struct View {
    double seconds; // since the run started
    const Scene& scene;
    const Object& toad;
    const ZhabaController& zh;
};

// Whether the player holds the button in this frame. Players keep their own memory.
using Hands = std::function<bool(const View&)>;

// Never jumps.
Hands idle();
// A short tap (four frames of the game's 60 a second) every second and a half, blind to the dunes.
Hands steadyTapper();
// Taps a moment before each cactus, as a player who watches the dunes closely.
Hands careful();
// Watches for cacti but taps `lateSeconds` after the right moment, and misses every fifth one.
Hands lateWatcher(double lateSeconds = 0.3);
// The late watcher who also hops along at the steady tapper's pace between cacti, for the
// jumps' points: the economy's ordinary player.
Hands hoppingWatcher();
// Holds the button for a second and a half every three seconds: long spins, bad landings.
Hands longSpins();

// A named player, for tables.
struct Player {
    const char* name;
    std::function<Hands()> make;
};
const std::vector<Player>& everyPlayer();
// The player of that name; null when there is none.
const Player* playerNamed(const std::string& name);

struct Ride {
    bool arrived = false;
    bool ended = false; // the last life was lost
    double seconds = 0; // of game time from the tap on PLAY
    int cactiPassed = 0;
    int bossesBeaten = 0;
    std::vector<int> hitsAt; // the run's distance at each life lost
    std::string input;       // the presses as an input file for `toad --input`
};

// Rides the run scene already loaded in `engine` with frames of `dt` seconds, for at most
// `maxSeconds` of game time. On arrival the engine holds the map.
Ride rideJourney(Engine& engine, Hands hands, float dt, double maxSeconds);

} // namespace bots
} // namespace toad
