#pragma once

#include "tests/support/JourneyBots.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toad {

class Button;
class Engine;
class FixedClock;
class ZhabaSelector;
struct Item;

// One player's game from a fresh install, leg by leg: on the map the player reads the task
// board, delivers what the toad carries for this city, loads what the city's tasks send
// elsewhere up to the toad's limit, and rides toward the first cargo's target (or toward the
// story's city while nothing is to be carried); before each ride the coins go to the next toad
// the level allows (they are saved for it), then to the cheapest stage of the shop, then to the
// toad's carrying upgrade.
// The toad is fed whenever the six hours since the last feeding have been played. A ride lost
// is ridden again. Prints one line a leg: the time played, coins, experience and
// level, the bosses beaten, what was bought and the next toad to earn.
class Economy {
  public:
    struct Options {
        std::uint32_t seed = 1;
        float dt = 1.0f / 60;
        int legs = 250;
        // Time a player spends on the map, cargo screen, board and menu around each ride.
        double screenSeconds = 45;
    };

    Economy(const std::filesystem::path& dataDir, bots::Player player, Options options);
    ~Economy();

    // Plays the legs and prints the table; false when a scene would not load.
    bool play();

  private:
    struct Leg;

    void frames(int n);
    bool tap(const std::string& control);
    void closeNotes();
    void readTaskBoard();
    void deliverAndLoad();
    bool tapFirstRow(bool carried, const std::function<bool(const Item&)>& wanted);
    std::string nextStop() const;
    std::string wantedCity() const;
    std::string firstStepTowards(const std::string& city) const;
    std::vector<std::string> shop();
    std::string nextToad() const;
    bool savingForToad(const ZhabaSelector* selector, int level) const;
    bots::Ride rideUntilArrived(Leg& leg);
    void printLeg(const Leg& leg) const;
    void printMilestones() const;
    std::string here() const;
    int coins() const;

    std::unique_ptr<Engine> m_engine;
    FixedClock* m_clock = nullptr;
    bots::Player m_player;
    Options m_options;
    double m_seconds = 0;
    std::optional<double> m_firstToad;
    std::optional<double> m_lastToad;
    std::optional<double> m_shopDone;
    std::optional<double> m_storyDone;
    int m_bosses = 0;
    std::string m_objective;
};

} // namespace toad
