/*
 * Has a bot play the game city by city and prints how coins, experience and purchases develop, one
 * table row per ride. For each leg play() delivers and loads cargo, picks a neighbouring city,
 * starts the ride screen, feeds and shops there, and then rides until the bot arrives or runs out
 * of tries. Most actions go through the scene's buttons by name, while the decisions read settings
 * and components, and shop() calls the unlock and upgrade methods directly. The played time in
 * m_seconds sets the game's clock and dates the milestones printed at the end.
 */
#include "tools/economy/Economy.h"

#include "delivery/CarryItem.h"
#include "delivery/City.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/WeightList.h"
#include "platform/clock/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "progression/ToadUnlockHandler.h"
#include "progression/Upgrade.h"
#include "progression/ZhabaSelector.h"
#include "state/SettingsKeys.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

namespace toad {
namespace {

constexpr int kWallet = 0;
// When a leg uses up these tries, the whole playthrough ends there.
constexpr int kTriesPerLeg = 30;
constexpr double kLongestRide = 240;
// A screen settles (lists built, hints shown) in a few frames after it loads or a control acts.
constexpr int kSettleFrames = 3;
constexpr const char* kStoryCity = "Qrerton";
// Compared with the stored objective word for word; once the two are equal, the story counts as
// finished and wantedCity() no longer heads for kStoryCity.
constexpr const char* kLastObjective = "Deliver what the cities ask";
// A Monday morning: no Wednesday toad for free.
constexpr DateTime kFirstDay{2027, 1, 4, 9, 0, 0};

// Hours and minutes, with spare seconds cut off: 5400 s gives 5400 / 3600 = 1 and 90 % 60 = 30,
// printed as 1:30.
std::string minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%3d:%02d", static_cast<int>(seconds) / 3600,
                  static_cast<int>(seconds) / 60 % 60);
    return text;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    // The dash keeps an empty list visible in its table column.
    return text.empty() ? "-" : text;
}

// Works on its own copy, so the leg's list stays as shop() returned it; feeding goes first because
// it comes before the shopping.
std::vector<std::string> withFeeding(std::vector<std::string> bought) {
    bought.insert(bought.begin(), "fed the toad");
    return bought;
}

} // namespace

// What one table row reports, gathered by play() and rideUntilArrived() as the leg goes on.
struct Economy::Leg {
    int number = 0;
    std::string from;
    std::string to;
    int tries = 0;
    int bosses = 0;
    std::vector<std::string> bought;
    std::string nextToad;
    bool fed = false;
};

Economy::Economy(const std::filesystem::path& dataDir, bots::Player player, Options options)
    : m_player(std::move(player)), m_options(options) {
    EngineOptions engine;
    engine.dataDir = dataDir;
    engine.seed = options.seed;
    engine.openAudioDevice = false;
    // The game's clock follows the time played, so that feeding comes round every six hours of it.
    auto clock = std::make_unique<FixedClock>(kFirstDay);
    // Kept because play() moves the clock on at each leg, after the engine has taken ownership of
    // it.
    m_clock = clock.get();
    engine.clock = std::move(clock);
    m_engine = std::make_unique<Engine>(std::move(engine));
}

Economy::~Economy() = default;

// Returns false only when the map does not load or a ride cannot be started. Running out of tries
// also stops the legs, but the milestones are still printed and the result is true.
bool Economy::play() {
    std::string error;
    if (!m_engine->loadScene("Map", &error)) {
        std::fprintf(stderr, "toad-economy: %s\n", error.c_str());
        return false;
    }
    std::printf("%s, seed %u; time played counts %.0f s of screens a leg beside the rides\n", m_player.name,
                m_options.seed, m_options.screenSeconds);
    std::printf("%4s %-24s %5s %6s %6s %6s %5s %4s  %-40s %s\n", "leg", "journey", "tries", "h:mm", "coins",
                "exp", "level", "boss", "bought before the ride", "next toad");
    for (int number = 1; number <= m_options.legs; ++number) {
        Leg leg;
        leg.number = number;
        frames(kSettleFrames);
        closeNotes();
        readTaskBoard();
        deliverAndLoad();
        leg.from = here();
        // Has to follow deliverAndLoad(), because the cargo just loaded decides the direction.
        leg.to = nextStop();
        // Read before feeding, so that a rise can show whether the feeding took effect.
        const int experienceBefore = keys::hp.get(m_engine->settings());
        tap(leg.to + "Button");
        if (!tap("RideButton")) {
            std::fprintf(stderr, "toad-economy: no ride from %s to %s\n", leg.from.c_str(), leg.to.c_str());
            return false;
        }
        frames(kSettleFrames);
        // Set before the feed button is tried, since feeding depends on the time of day: after
        // 21600 s played the clock stands at 15:00 on the first day.
        m_clock->set(DateTime::fromSeconds(kFirstDay.toSeconds() + static_cast<std::int64_t>(m_seconds)));
        // A successful tap only proves that the button was in view; the gain in experience proves
        // that the toad was fed.
        leg.fed = tap("FeedButton") && keys::hp.get(m_engine->settings()) > experienceBefore;
        leg.bought = shop();
        // Asked after shop(), so the column names a toad that is still locked after the purchases.
        leg.nextToad = nextToad();
        const bots::Ride ride = rideUntilArrived(leg);
        m_seconds += m_options.screenSeconds;
        if (!ride.arrived) {
            std::printf("the %s never reached %s in %d tries\n", m_player.name, leg.to.c_str(), leg.tries);
            break;
        }
        // Recorded once, at the end of the first leg that finds the last objective reached.
        if (!m_storyDone && keys::currentObjective.get(m_engine->settings()) == kLastObjective) {
            m_storyDone = m_seconds;
        }
        printLeg(leg);
        const std::string objective = keys::currentObjective.get(m_engine->settings());
        if (objective != m_objective) {
            std::printf("     objective: %s\n", objective.c_str());
            m_objective = objective;
        }
    }
    printMilestones();
    return true;
}

// Adds nothing to m_seconds: time on screens is charged as the flat screenSeconds per leg instead.
void Economy::frames(int n) {
    for (int i = 0; i < n; ++i) {
        m_engine->input().beginFrame();
        m_engine->frame(m_options.dt);
    }
}

// Taps the named control of the current scene, as a player's touch does, and lets the scene
// answer. False when there is no such control in view.
bool Economy::tap(const std::string& control) {
    Object* object = m_engine->scene().findByName(control);
    Button* button = object != nullptr ? object->getComponent<Button>() : nullptr;
    // A button that exists but is hidden, itself or through a parent, counts as missing, as a
    // player could not touch it.
    if (button == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    button->tap();
    frames(kSettleFrames);
    return true;
}

// Popups and one-time hints are read and closed.
void Economy::closeNotes() {
    // One note is closed per round, a popup before a hint. The limit of 20 keeps a note that keeps
    // coming back from holding the run forever.
    for (int i = 0; i < 20 && (tap("PopupOkButton") || tap("TutorialCloseButton")); ++i) {
    }
}

void Economy::readTaskBoard() {
    if (tap("TasksButton")) {
        closeNotes();
        tap("MapButton");
        closeNotes();
    }
}

// Delivers before it loads, so the weight given up is available for new cargo. Without a cargo
// button nothing happens and the player stays on the map.
void Economy::deliverAndLoad() {
    if (!tap("CargoButton")) {
        return;
    }
    closeNotes();
    const std::string city = here();
    // Everything carried for this city is delivered.
    while (tapFirstRow(true, [&](const Item& item) { return item.is_in_task && item.target == city; })) {
        closeNotes();
    }
    // A task for this very city (Pepe's crown) is taken up and handed over on the spot.
    while (tapFirstRow(false, [&](const Item& item) { return item.is_in_task && item.target == city; })) {
        closeNotes();
        // Hands each item over before the next is taken, so several of them need not fit at once.
        while (tapFirstRow(true, [&](const Item& item) { return item.is_in_task && item.target == city; })) {
            closeNotes();
        }
    }
    // Then whatever this city's tasks send elsewhere, while it fits.
    std::set<std::string> tooHeavy;
    while (tapFirstRow(false, [&](const Item& item) {
        // Worked out anew for each row, because every item taken changes the current weight. With
        // a limit of 10 and 7 carried, the room is 3: an item of 3 is taken, one of 4 is passed
        // over and a later, lighter one may still fit.
        const int room =
            keys::maxWeight.get(m_engine->settings()) - keys::currentWeight.get(m_engine->settings());
        return item.is_in_task && item.target && *item.target != city && item.weight <= room &&
               !tooHeavy.count(item.name.value_or(""));
    })) {
        closeNotes();
    }
    // Back to the map, where nextStop() finds the cities and play() the ride button.
    tap("MapButton");
    closeNotes();
}

// Taps the control of the first row, of the cargo or of the city's items, whose item is wanted.
bool Economy::tapFirstRow(bool carried, const std::function<bool(const Item&)>& wanted) {
    // Without a cargo screen the answer is false, which also ends the loops of the caller.
    const auto screens = m_engine->scene().componentsOf<WeightList>();
    if (screens.empty()) {
        return false;
    }
    const std::vector<ObjectRef>& rows = carried ? screens.front()->list_first : screens.front()->list_second;
    for (const ObjectRef& row : rows) {
        // Empty references and rows without a CarryItem are passed over.
        const CarryItem* carry = row ? row->getComponent<CarryItem>() : nullptr;
        if (carry != nullptr && wanted(carry->item)) {
            // Stops at the first match and holds no row across the tap; the next call searches the
            // lists afresh. If the control is not in view, tap() gives false and the caller's loop
            // ends instead of trying the same row forever.
            return tap(row->name());
        }
    }
    return false;
}

// The neighbour to ride to: a step toward the first cargo's city, or toward where there is
// something to carry.
std::string Economy::nextStop() const {
    // Read from the saved list rather than from screen rows, so it works while the map is open.
    const auto cargo =
        ItemsListUtility::loadList(m_engine->dataFolder(), m_engine->log(), WeightList::kCargoList);
    // The first item with a target sets the course; the others ride along until their city is
    // reached.
    for (const auto& item : cargo.list) {
        if (item && item->target) {
            return firstStepTowards(*item->target);
        }
    }
    return firstStepTowards(wantedCity());
}

// While the story asks for Pepe's city, the player goes there; otherwise to the nearest other
// city that has something to send.
std::string Economy::wantedCity() const {
    const std::string here = this->here();
    if (keys::currentObjective.get(m_engine->settings()) != kLastObjective && here != kStoryCity) {
        return kStoryCity;
    }
    std::map<std::string, const City*> cities;
    for (const City* city : m_engine->scene().componentsOf<City>()) {
        cities[city->cityName()] = city;
    }
    // A breadth-first search over the roads, so the first match is the city the fewest rides away.
    // The current city is marked as seen from the start, which keeps it from being chosen for its
    // own items.
    std::deque<std::string> queue{here};
    std::set<std::string> seen{here};
    while (!queue.empty()) {
        const City* city = cities[queue.front()];
        queue.pop_front();
        // Looking up a name without a City component yields null, and the search goes on with the
        // rest of the queue.
        if (city == nullptr) {
            continue;
        }
        for (const Ref<City>& next : city->connected) {
            if (!next || !seen.insert(next->cityName()).second) {
                continue;
            }
            for (const auto& item : next->items) {
                // An item meant for the city it already lies in is no reason to travel there with
                // an empty load.
                if (item && item->is_in_task && item->target != next->cityName()) {
                    return next->cityName();
                }
            }
            queue.push_back(next->cityName());
        }
    }
    // With nothing to fetch anywhere, the player moves on to the first neighbour; only a city
    // without one gives back the current city.
    return cities[here] != nullptr && !cities[here]->connected.empty() && cities[here]->connected.front()
               ? cities[here]->connected.front()->cityName()
               : here;
}

// The neighbour of the current city on a shortest way to `city`.
std::string Economy::firstStepTowards(const std::string& city) const {
    // Searches outward from the current city, noting where each city was reached from, and then
    // walks back from the goal. On a road A - B - C with the player in A and the goal C, C came
    // from B and B from A, so the walk stops at B.
    std::map<std::string, const City*> cities;
    for (const City* c : m_engine->scene().componentsOf<City>()) {
        cities[c->cityName()] = c;
    }
    const std::string here = this->here();
    // The empty predecessor marks the start, where the walk back has to stop.
    std::map<std::string, std::string> cameFrom{{here, ""}};
    std::deque<std::string> queue{here};
    while (!queue.empty() && !cameFrom.count(city)) {
        const City* c = cities[queue.front()];
        queue.pop_front();
        for (const Ref<City>& next : c != nullptr ? c->connected : std::vector<Ref<City>>{}) {
            // emplace fails for a city already reached, so the first and thus shortest way to it
            // is kept.
            if (next && cameFrom.emplace(next->cityName(), c->cityName()).second) {
                queue.push_back(next->cityName());
            }
        }
    }
    // A city that cannot be reached comes back unchanged, and so does the current city itself;
    // neither has a first step.
    std::string step = city;
    while (cameFrom.count(step) && cameFrom[step] != here && !cameFrom[step].empty()) {
        step = cameFrom[step];
    }
    return step;
}

// Spends the coins before the ride: the next toad the level allows (and rides it), then the
// cheapest stage of the shop, then the ridden toad's carrying upgrade; as long as coins last.
std::vector<std::string> Economy::shop() {
    std::vector<std::string> bought;
    Scene& scene = m_engine->scene();
    const auto selectors = scene.componentsOf<ZhabaSelector>(true);
    ZhabaSelector* selector = selectors.empty() ? nullptr : selectors.front();
    const int level = keys::level.get(m_engine->settings());
    // Each round buys at most one thing and a further round follows only after a purchase, so the
    // order of preference is applied again to the coins that remain.
    for (bool spent = true; spent;) {
        spent = false;
        if (selector != nullptr) {
            for (std::size_t j = 0; j < selector->toads.size() && !spent; ++j) {
                ToadUnlockHandler* toad = selector->toads[j].get();
                const int index = static_cast<int>(j);
                // Passes over the toad that is not for sale, those already unlocked, and those
                // whose level or price is out of reach.
                if (toad == nullptr || index == ZhabaSelector::kWednesdayToad || !selector->isLocked(index) ||
                    toad->level_need > level || toad->coins_need > coins()) {
                    continue;
                }
                toad->TryUnlock();
                // Asks the selector whether the lock really opened. An attempt that changed
                // nothing does not count as spending, so it cannot keep the loop running.
                if (!selector->isLocked(index)) {
                    selector->SelectToad(index);
                    bought.push_back("toad " + std::to_string(index));
                    // Keeps the time already stored, so only the first purchase dates this
                    // milestone.
                    m_firstToad = m_firstToad.value_or(m_seconds);
                    if (j + 1 == selector->toads.size()) {
                        m_lastToad = m_seconds;
                    }
                    spent = true;
                }
            }
        }
        // Coins are kept for a toad whose level is reached.
        const bool saving = !spent && savingForToad(selector, level);
        Upgrade* cheapest = nullptr;
        bool shopLeft = false;
        for (Upgrade* upgrade : scene.componentsOf<Upgrade>(true)) {
            // Looks at every upgrade, affordable or not: the shop is complete only when none has a
            // next price.
            shopLeft = shopLeft || upgrade->nextPrice().has_value();
            if (!spent && upgrade->nextPrice() && *upgrade->nextPrice() <= coins() &&
                (cheapest == nullptr || *upgrade->nextPrice() < *cheapest->nextPrice())) {
                cheapest = upgrade;
            }
        }
        if (!spent && !saving && cheapest != nullptr) {
            // The label is made before Buy(), from the stage held at that point: at stage 0 it
            // reads 2.
            bought.push_back(cheapest->saveName + " " + std::to_string(cheapest->stage + 2));
            cheapest->Buy();
            spent = true;
            shopLeft = false;
            // Counted again, as the purchase may have been the last one the shop had to offer.
            for (Upgrade* upgrade : scene.componentsOf<Upgrade>(true)) {
                shopLeft = shopLeft || upgrade->nextPrice().has_value();
            }
        }
        if (!shopLeft && !m_shopDone) {
            m_shopDone = m_seconds;
        }
        // The last choice, taken only when this round bought nothing and no toad is being saved
        // for.
        if (!spent && !saving && selector != nullptr) {
            // A negative selection turns into a huge unsigned number, so the one range check below
            // covers it as well.
            const auto selected = static_cast<std::size_t>(selector->selectedN);
            ToadUnlockHandler* ridden =
                selected < selector->toads.size() ? selector->toads[selected].get() : nullptr;
            const int before = ridden != nullptr ? ridden->toad_level : 0;
            if (ridden != nullptr) {
                ridden->tryUpgrade();
            }
            // tryUpgrade() may leave the toad as it was; only a higher level counts as a purchase
            // and earns another round.
            if (ridden != nullptr && ridden->toad_level > before) {
                bought.push_back("carry " + std::to_string(ridden->maxWeight()) + " kg");
                spent = true;
            }
        }
    }
    return bought;
}

// Only the first toad still locked, in list order, decides. If it needs level 5, a player at level
// 4 may spend freely, while at level 5 the coins are held back until it is bought.
bool Economy::savingForToad(const ZhabaSelector* selector, int level) const {
    if (selector == nullptr) {
        return false;
    }
    for (std::size_t j = 0; j < selector->toads.size(); ++j) {
        const ToadUnlockHandler* toad = selector->toads[j].get();
        const int index = static_cast<int>(j);
        if (toad != nullptr && index != ZhabaSelector::kWednesdayToad && selector->isLocked(index)) {
            return toad->level_need <= level;
        }
    }
    return false;
}

// The next toad to earn, with what it asks; empty once every toad is unlocked.
std::string Economy::nextToad() const {
    const auto selectors = m_engine->scene().componentsOf<ZhabaSelector>(true);
    if (selectors.empty()) {
        return "";
    }
    const ZhabaSelector& selector = *selectors.front();
    for (std::size_t j = 0; j < selector.toads.size(); ++j) {
        const ToadUnlockHandler* toad = selector.toads[j].get();
        const int index = static_cast<int>(j);
        // Picks the same toad as savingForToad(), so the table shows what the coins are being kept
        // for.
        if (toad != nullptr && index != ZhabaSelector::kWednesdayToad && selector.isLocked(index)) {
            return "toad " + std::to_string(index) + " (" + std::to_string(toad->coins_need) +
                   " coins, level " + std::to_string(toad->level_need) + ")";
        }
    }
    return "";
}

// Every try starts with a newly made player. The time and beaten bosses of failed rides count too,
// and the ride returned is the last one, whose `arrived` tells play() whether to go on.
bots::Ride Economy::rideUntilArrived(Leg& leg) {
    bots::Ride ride;
    while (leg.tries < kTriesPerLeg) {
        ++leg.tries;
        ride = bots::rideJourney(*m_engine, m_player.make(), m_options.dt, kLongestRide);
        m_seconds += ride.seconds;
        leg.bosses += ride.bossesBeaten;
        if (ride.arrived) {
            break;
        }
        // The death screen's way back: the run scene again.
        std::string error;
        m_engine->loadScene("Main", &error);
        frames(kSettleFrames);
    }
    m_bosses += leg.bosses;
    return ride;
}

// The current city; a fresh install starts in Da.
std::string Economy::here() const {
    const std::string city = keys::currentCity.get(m_engine->settings());
    // The name has to match the City components and button names, as it is used to look up both.
    return city.empty() ? "Da" : city;
}

int Economy::coins() const {
    return keys::coins(kWallet).get(m_engine->settings());
}

// Called after the ride, so coins, experience and level include what it earned, while the
// purchases date from before it. The column widths match the heading printed by play().
void Economy::printLeg(const Leg& leg) const {
    const Settings& settings = m_engine->settings();
    std::printf("%4d %-24s %5d %6s %6d %6d %5d %4d  %-40s %s\n", leg.number,
                (leg.from + " -> " + leg.to).c_str(), leg.tries, minutes(m_seconds).c_str(), coins(),
                keys::hp.get(settings), keys::level.get(settings), leg.bosses,
                joined(leg.fed ? withFeeding(leg.bought) : leg.bought).c_str(),
                leg.nextToad.empty() ? "-" : leg.nextToad.c_str());
}

void Economy::printMilestones() const {
    // A milestone without a time was not reached in the legs played. The strings returned here
    // live until the printf call is over, which keeps the c_str() pointers valid.
    const auto at = [](const std::optional<double>& t) {
        return t ? minutes(*t) + " h:mm" : std::string("not yet");
    };
    std::printf("first toad bought: %s; the whole shop: %s; the last toad: %s; the story's end: %s; bosses "
                "beaten: %d\n",
                at(m_firstToad).c_str(), at(m_shopDone).c_str(), at(m_lastToad).c_str(),
                at(m_storyDone).c_str(), m_bosses);
}

} // namespace toad
