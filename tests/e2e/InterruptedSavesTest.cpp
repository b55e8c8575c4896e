// A player's moves saved whole or not at all: the game is killed (or a write fails) right after
// each durable operation in turn of three phases: the world's first creation, a cargo phase in Da
// (loads, a refused load, a move back and forth, the map and the task board) and one in Lork (two
// deliveries completing "Water for Lork", its Lantern to Da, a move back and forth). After each kill
// the game is started again on what the disk holds: the saved game must be consistent, and
// finishing the phase must end exactly where a phase never interrupted ends.

#include "delivery/CarryItem.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/ScenesManager.h"
#include "delivery/WeightList.h"
#include "platform/files/FaultPoint.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace toad {
namespace {

using testing::TempFolder;
using testing::TestEngine;

// One thing the player does: a scene opened from its control, an arrival, or a row's control on
// the cargo screen for the first row holding the named item. A row that is not there (the move was
// made before the game stopped) is passed over, so a phase played again finishes what is left.
struct Step {
    enum Kind { Open, Arrive, Load, Unload } kind;
    std::string name;
};

using Phase = std::vector<Step>;

const Phase kFirstCreation = {{Step::Open, "Map"}, {Step::Open, "Tasks"}, {Step::Open, "Cargo"}};

const Phase kCargoInDa = {
    {Step::Open, "Map"},          {Step::Open, "Cargo"},    {Step::Load, "Cactus water"},
    {Step::Load, "Cactus water"}, {Step::Load, "Old map"},  {Step::Load, "Clay jug"},
    {Step::Load, "Melon"}, // over the 25 kg: refused
    {Step::Unload, "Clay jug"},   {Step::Load, "Clay jug"}, {Step::Open, "Map"},
    {Step::Open, "Tasks"},        {Step::Open, "Map"},
};

const Phase kCargoInLork = {
    {Step::Open, "Map"},
    {Step::Arrive, "Lork"},
    {Step::Open, "Cargo"},
    {Step::Unload, "Cactus water"},
    {Step::Unload, "Cactus water"},
    {Step::Unload, "Old map"},
    {Step::Load, "Old map"},
    {Step::Unload, "Old map"},
    {Step::Open, "Map"},
};

WeightList* cargoScreen(TestEngine& t) {
    Object* screen = t.scene().findByName("Cargo Screen");
    return screen != nullptr ? screen->getComponent<WeightList>() : nullptr;
}

CarryItem* rowHolding(const std::vector<ObjectRef>& rows, const std::string& name) {
    for (const ObjectRef& row : rows) {
        CarryItem* carry = row ? row->getComponent<CarryItem>() : nullptr;
        if (carry != nullptr && carry->item.name == name) {
            return carry;
        }
    }
    return nullptr;
}

// How a phase is played: each move landing before the next, as at a person's pace, so that every
// run makes the same durable operations in the same order; or as fast as the frames go, commits
// merging while the writer is busy.
enum class Pace { MoveByMove, Flat };

void play(TestEngine& t, const Step& step, Pace pace = Pace::MoveByMove) {
    switch (step.kind) {
    case Step::Open:
        if (t.engine().hasScene()) {
            t.engine().requestSceneLoad(step.name); // as its control does, at the end of the frame
        } else {
            t.loadScene(step.name); // the game's start
        }
        break;
    case Step::Arrive:
        t.settings().setString("TargetCity", step.name); // chosen on the map before the ride
        ScenesManager::arriveToCitySt(t.engine());
        break;
    case Step::Load:
    case Step::Unload:
        if (WeightList* screen = cargoScreen(t)) {
            const bool loading = step.kind == Step::Load;
            if (CarryItem* row = rowHolding(loading ? screen->list_second : screen->list_first, step.name)) {
                loading ? row->moveToFirst() : row->moveToSecond();
            }
        }
        break;
    }
    t.step(2);
    if (pace == Pace::MoveByMove) {
        t.engine().flush();
    }
}

// `afterEach` runs after every step.
void play(TestEngine& t, const Phase& phase, Pace pace = Pace::MoveByMove,
          const std::function<void()>& afterEach = {}) {
    for (const Step& step : phase) {
        play(t, step, pace);
        if (afterEach) {
            afterEach();
        }
    }
}

// An item as the delivery matches it, and whether it belongs to a task.
using ItemKey = std::tuple<std::string, int, std::string, std::string, bool>;

ItemKey keyOf(const Item& item) {
    return {item.name.value_or(""), item.weight, item.from.value_or(""), item.target.value_or(""),
            item.is_in_task};
}

// The saved game as the relaunched game reads it: every list file and the coins.
struct SavedGame {
    std::map<std::string, std::multiset<ItemKey>> items; // by list; order does not matter
    std::map<std::string, std::vector<TaskData>> tasks;  // by city
    int coins = 0;
    std::set<std::string> completed; // flags of the tasks named in the game's task lists
    std::vector<std::string> faults; // lists that did not read

    bool operator==(const SavedGame& other) const {
        return items == other.items && openTasks() == other.openTasks() && coins == other.coins &&
               completed == other.completed;
    }

    // Each open task with what it still asks for.
    std::map<std::string, std::multiset<ItemKey>> openTasks() const {
        std::map<std::string, std::multiset<ItemKey>> open;
        for (const auto& [city, list] : tasks) {
            for (const TaskData& task : list) {
                auto& asked = open[city + "/" + task.task_name.value_or("")];
                for (const auto& item : task.items.value_or(ItemList{})) {
                    if (item) {
                        asked.insert(keyOf(*item));
                    }
                }
            }
        }
        return open;
    }

    static SavedGame of(TestEngine& t, const std::set<std::string>& taskNames) {
        SavedGame saved;
        const DataFolder& folder = t.engine().dataFolder();
        for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with(".save")) {
                continue;
            }
            const std::string name = file.substr(0, file.size() - 5);
            if (name.ends_with("_tasks")) {
                auto load = ItemsListUtility::loadTaskList(folder, t.engine().log(), name);
                saved.noteFault(name, load.status);
                for (const auto& task : load.list) {
                    if (task) {
                        saved.tasks[name.substr(0, name.size() - 6)].push_back(*task);
                    }
                }
            } else {
                auto load = ItemsListUtility::loadList(folder, t.engine().log(), name);
                saved.noteFault(name, load.status);
                auto& held = saved.items[name];
                for (const auto& item : load.list) {
                    if (item) {
                        held.insert(keyOf(*item));
                    }
                }
            }
        }
        saved.coins = t.settings().getInt("Coins_0");
        for (const std::string& task : taskNames) {
            if (t.settings().getInt(task + "_completed") == 1) {
                saved.completed.insert(task);
            }
        }
        return saved;
    }

    void noteFault(const std::string& name, ListLoadStatus status) {
        if (status != ListLoadStatus::Loaded) {
            faults.push_back(name);
        }
    }

    std::set<std::string> taskNames() const {
        std::set<std::string> names;
        for (const auto& [city, list] : tasks) {
            for (const TaskData& task : list) {
                names.insert(task.task_name.value_or(""));
            }
        }
        return names;
    }

    std::map<ItemKey, int> countsOf(bool inTask) const {
        std::map<ItemKey, int> counts;
        for (const auto& [list, held] : items) {
            for (const ItemKey& item : held) {
                if (std::get<4>(item) == inTask) {
                    ++counts[item];
                }
            }
        }
        return counts;
    }
};

// What a saved game must hold after any interruption of a phase that started from `start`.
// `end` is the phase's uninterrupted end, whose items a first creation brings into the world.
std::vector<std::string> inconsistencies(const SavedGame& start, const SavedGame& now, const SavedGame& end) {
    std::vector<std::string> found;
    for (const std::string& list : now.faults) {
        found.push_back("the list " + list + " does not read");
    }
    // Every item of an open task lies once in the cargo or a city, and no other item of a task does.
    std::map<ItemKey, int> asked;
    std::map<std::string, const TaskData*> open;
    for (const auto& [city, list] : now.tasks) {
        for (const TaskData& task : list) {
            open[task.task_name.value_or("")] = &task;
            for (const auto& item : task.items.value_or(ItemList{})) {
                if (item && (item->from != task.from || item->target != task.target)) {
                    found.push_back("an item of " + task.task_name.value_or("") + " no longer matches it");
                }
                if (item && !task.not_spawn) {
                    ++asked[keyOf(*item)];
                }
            }
        }
    }
    if (now.countsOf(true) != asked) {
        found.push_back("the items of the open tasks are not each held once");
    }
    // A task is paid once: its flag is set exactly when it left its city's list, and the coins
    // grew by the rewards of those that left; their reward items appeared as many times.
    int rewards = 0;
    const bool created = start.items.empty() && !now.items.empty();
    std::map<ItemKey, int> plain = created ? end.countsOf(false) : start.countsOf(false);
    for (const auto& [city, list] : start.tasks) {
        for (const TaskData& task : list) {
            const std::string name = task.task_name.value_or("");
            const bool flagged = now.completed.contains(name) && !start.completed.contains(name);
            if (flagged && open.contains(name)) {
                found.push_back(name + " is marked completed while open");
            }
            if (!flagged && !open.contains(name)) {
                found.push_back(name + " left its list unpaid");
            }
            if (flagged) {
                rewards += task.revard;
                for (const auto& item : task.reward_items.value_or(ItemList{})) {
                    if (item) {
                        ++plain[keyOf(*item)];
                    }
                }
            }
        }
    }
    if (now.coins != start.coins + rewards) {
        found.push_back("coins " + std::to_string(now.coins) + " where the completed tasks make " +
                        std::to_string(start.coins + rewards));
    }
    if (now.countsOf(false) != plain) {
        found.push_back("an item not in a task was lost or doubled");
    }
    return found;
}

// A data folder at the start of a phase, copied afresh for every interruption.
class InterruptedSaves : public ::testing::Test {
  protected:
    static void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::remove_all(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    }

    // The phase never interrupted, from the start folder: its saved game at the start and the end.
    void playReference(const Phase& phase) {
        copyFolder(start, reference);
        TestEngine t(7, reference);
        startGame = SavedGame::of(t, worldTasks);
        play(t, phase);
        t.engine().flush();
        endGame = SavedGame::of(t, worldTasks);
        if (std::getenv("TOAD_DEBUG_SWEEP")) {
            for (auto& [list, held] : endGame.items) {
                std::printf("%s:", list.c_str());
                for (auto& i : held)
                    std::printf(" %s", std::get<0>(i).c_str());
                std::printf("\n");
            }
            std::printf("coins %d\n", endGame.coins);
        }
        ASSERT_TRUE(endGame.faults.empty());
    }

    // Plays the phase with the n-th durable operation armed; true when the phase had fewer.
    bool playArmed(FaultPoint::Mode mode, long long n, const Phase& phase) {
        copyFolder(start, run);
        if (mode == FaultPoint::Mode::Kill) {
            const pid_t child = fork();
            if (child == 0) {
                {
                    TestEngine t(7, run);
                    FaultPoint::arm(mode, n);
                    play(t, phase);
                }
                std::_Exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            return WIFEXITED(status);
        }
        TestEngine t(7, run);
        FaultPoint::arm(mode, n);
        play(t, phase);
        t.engine().flush();
        const bool passed = FaultPoint::count() < n;
        FaultPoint::arm(FaultPoint::Mode::Off, 0);
        if (!passed) {
            EXPECT_TRUE(std::any_of(t.logLines().begin(), t.logLines().end(),
                                    [](const std::string& line) {
                                        return line.find("kept and tried again") != std::string::npos;
                                    }))
                << "the failure at " << n << " is told";
            EXPECT_EQ(t.engine().saveTrouble(), SaveTrouble::None) << "the retry landed by the scene load";
        }
        return passed;
    }

    // Starts the game again on what the disk holds, checks it, and finishes the phase; false when
    // anything was inconsistent.
    bool relaunchAndFinish(const Phase& phase, const std::string& where) {
        TestEngine t(7, run);
        t.engine().flush();
        const std::vector<std::string> faults =
            inconsistencies(startGame, SavedGame::of(t, worldTasks), endGame);
        for (const std::string& fault : faults) {
            ADD_FAILURE() << where << ": " << fault;
        }
        play(t, phase);
        t.engine().flush();
        const bool endsAsUninterrupted = SavedGame::of(t, worldTasks) == endGame;
        EXPECT_TRUE(endsAsUninterrupted)
            << where << ": finishing the phase ends elsewhere than the uninterrupted one";
        return faults.empty() && endsAsUninterrupted;
    }

    void sweep(FaultPoint::Mode mode, const Phase& phase) {
        inconsistent = 0;
        playReference(phase);
        int points = 0;
        for (long long n = 1; !playArmed(mode, n, phase); ++n) {
            inconsistent += relaunchAndFinish(phase, "after durable operation " + std::to_string(n)) ? 0 : 1;
            ++points;
        }
        std::printf("%s: %d points, %d inconsistent\n", mode == FaultPoint::Mode::Kill ? "kills" : "failures",
                    points, inconsistent);
        EXPECT_GT(points, 3) << "the phase writes";
        EXPECT_EQ(inconsistent, 0) << "of " << points << " points";
    }

    // A player in Da with the first toad's 25 kg, after the phases `before`.
    void setUp(const std::vector<const Phase*>& before) {
        std::filesystem::remove_all(start);
        std::filesystem::create_directories(start);
        {
            TestEngine t(7, start);
            t.settings().setInt("MaxWeight", 25);
            t.settings().setString("TargetCity", "Lork");
            t.settings().setString("CurrentCity", "Da");
            for (const Phase* phase : before) {
                play(t, *phase);
            }
        }
        // The tasks of the whole world, for their completion flags.
        copyFolder(start, reference);
        TestEngine world(7, reference);
        play(world, {{Step::Open, "Map"}});
        world.engine().flush();
        worldTasks = SavedGame::of(world, {}).taskNames();
    }

    // In memory where the system has it: the kills stand for power cuts here, and thousands of
    // flushes to a real disk would only make the sweep slow.
    static std::filesystem::path memoryFolder() {
        std::error_code ignored;
        return std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "";
    }

    TempFolder temp{memoryFolder()};
    std::filesystem::path start = temp.path() / "start";
    std::filesystem::path reference = temp.path() / "reference";
    std::filesystem::path run = temp.path() / "run";
    std::set<std::string> worldTasks;
    SavedGame startGame, endGame;
    int inconsistent = 0;
};

TEST_F(InterruptedSaves, TheWorldsFirstCreationIsWholeAfterAKillAtEveryPoint) {
    setUp({});
    sweep(FaultPoint::Mode::Kill, kFirstCreation);
}

TEST_F(InterruptedSaves, ACargoPhaseInDaIsWholeAfterAKillAtEveryPoint) {
    setUp({&kFirstCreation});
    sweep(FaultPoint::Mode::Kill, kCargoInDa);
}

TEST_F(InterruptedSaves, DeliveriesInLorkArePaidOnceAfterAKillAtEveryPoint) {
    setUp({&kFirstCreation, &kCargoInDa});
    sweep(FaultPoint::Mode::Kill, kCargoInLork);
}

TEST_F(InterruptedSaves, TheWorldsFirstCreationLosesNothingWhenAWriteFailsOnceAtEveryPoint) {
    setUp({});
    sweep(FaultPoint::Mode::Fail, kFirstCreation);
}

TEST_F(InterruptedSaves, ACargoPhaseInDaLosesNothingWhenAWriteFailsOnceAtEveryPoint) {
    setUp({&kFirstCreation});
    sweep(FaultPoint::Mode::Fail, kCargoInDa);
}

TEST_F(InterruptedSaves, DeliveriesInLorkLoseNothingWhenAWriteFailsOnceAtEveryPoint) {
    setUp({&kFirstCreation, &kCargoInDa});
    sweep(FaultPoint::Mode::Fail, kCargoInLork);
}

// Kills from outside at random moments of the journey from Da to Lork played flat out, the writer
// busy meanwhile. TOAD_RANDOM_KILLS sets how many (a bounded sample by default).
TEST_F(InterruptedSaves, RandomKillsFromOutsideNeverLeaveAHalfSavedMove) {
    setUp({&kFirstCreation});
    Phase journey = kCargoInDa;
    journey.insert(journey.end(), kCargoInLork.begin(), kCargoInLork.end());
    playReference(journey);
    const char* asked = std::getenv("TOAD_RANDOM_KILLS");
    const int kills = asked != nullptr ? std::atoi(asked) : 8;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int finishedFirst = 0;
    for (int k = 0; k < kills; ++k) {
        copyFolder(start, run);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            TestEngine t(7, run);
            play(t, journey, Pace::Flat, [&] {
                const char tick = 1;
                if (write(report[1], &tick, 1) != 1) {
                    std::_Exit(1);
                }
            });
            t.engine().flush();
            std::_Exit(0);
        }
        close(report[1]);
        const int ticks = std::uniform_int_distribution<int>(1, static_cast<int>(journey.size()))(random);
        char tick = 0;
        for (int seen = 0; seen < ticks && read(report[0], &tick, 1) == 1; ++seen) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(report[0]);
        finishedFirst += WIFEXITED(status) ? 1 : 0;
        inconsistent +=
            relaunchAndFinish(journey, "kill " + std::to_string(k) + " after step " + std::to_string(ticks))
                ? 0
                : 1;
    }
    std::printf("random kills: %d, %d inconsistent, %d finished before the kill\n", kills, inconsistent,
                finishedFirst);
    EXPECT_EQ(inconsistent, 0);
}

} // namespace
} // namespace toad
