// The cargo screen with 50 items on the toad and 50 in the city: loading it headless, a frame, and one
// move on the main thread, a plain load or unload (two list files) and a delivery that completes
// a task (four). The list files go to disk in the background; a move only queues them.

#include "bench/BenchSupport.h"
#include "delivery/CarryItem.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/WeightList.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace toad {
namespace {

constexpr int kItems = 50;

Item item(int n, std::string from = "", std::string target = "", std::string task = "") {
    const bool inTask = !task.empty();
    return Item{"Item " + std::to_string(n), 1,      "jug",          std::move(from),
                std::move(target),           inTask, std::move(task)};
}

ItemList fifty(int first) {
    ItemList items;
    for (int n = first; n < first + kItems; ++n) {
        items.push_back(item(n));
    }
    return items;
}

// A player in Da with 50 items carried and 50 lying there, and room for all of them.
struct CargoScreen {
    CargoScreen() : engine(options()) {
        engine.settings().setString("CurrentCity", "Da");
        engine.settings().setInt("MaxWeight", 1000);
        ItemsListUtility::saveListObj(engine.dataFolder(), engine.log(), fifty(0), "ZhabkaItems");
        ItemsListUtility::saveListObj(engine.dataFolder(), engine.log(), fifty(kItems), "Da");
        engine.log().setSink([](LogLevel, const std::string&) {}); // the list lines of every load and save
        load();
    }
    static EngineOptions options() {
        EngineOptions o;
        o.dataDir = bench::freshDataFolder("toad-bench-cargo-scene");
        o.seed = 1;
        return o;
    }
    void load() {
        std::string error;
        if (!engine.loadScene("Cargo", &error)) {
            throw std::runtime_error(error);
        }
    }
    void frame() { bench::stepFrame(engine); }
    WeightList& screen() {
        Object* o = engine.scene().findByName("Cargo Screen");
        if (o == nullptr || o->getComponent<WeightList>() == nullptr) {
            throw std::runtime_error("no cargo screen");
        }
        return *o->getComponent<WeightList>();
    }
    static CarryItem& row(const ObjectRef& r) { return *r->getComponent<CarryItem>(); }

    Engine engine;
};

void BM_CargoSceneLoadWithFiftyItemsInEachList(benchmark::State& state) {
    CargoScreen cargo;
    for (auto _ : state) {
        cargo.load();
    }
}
BENCHMARK(BM_CargoSceneLoadWithFiftyItemsInEachList)->Unit(benchmark::kMillisecond);

// A frame of the cargo screen while the player looks at it: nothing moves, so nothing is laid out.
void BM_CargoSceneFrameWithFiftyItemsInEachList(benchmark::State& state) {
    CargoScreen cargo;
    cargo.frame();
    for (auto _ : state) {
        cargo.frame();
    }
}
BENCHMARK(BM_CargoSceneFrameWithFiftyItemsInEachList)->Unit(benchmark::kMicrosecond);

// Loads the city's last item, then unloads it again, one move per iteration.
void BM_CargoMoveWithFiftyItemsInEachList(benchmark::State& state) {
    CargoScreen cargo;
    cargo.frame();
    bool loading = true;
    for (auto _ : state) {
        WeightList& screen = cargo.screen();
        if (loading) {
            CargoScreen::row(screen.list_second.back()).moveToFirst();
        } else {
            CargoScreen::row(screen.list_first.back()).moveToSecond();
        }
        loading = !loading;
        state.PauseTiming();
        cargo.frame(); // the removed row goes at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CargoMoveWithFiftyItemsInEachList)->Unit(benchmark::kMicrosecond);

// Unloads in Da the last item of a task that Zing issued: the toad's list, Da's, Zing's task file
// and Zing's items (the reward) are written.
void BM_CargoDeliveryCompletingATask(benchmark::State& state) {
    CargoScreen cargo;
    Engine& engine = cargo.engine;
    ItemsListUtility::saveListObj(engine.dataFolder(), engine.log(), fifty(2 * kItems), "Zing");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Item delivered = item(1000 + n, "Zing", "Da", "Task " + std::to_string(n));
        TaskData task;
        task.task_name = delivered.task_name;
        task.task_description = "";
        task.from = "Zing";
        task.target = "Da";
        task.items = ItemList{delivered};
        task.revard = 10;
        task.reward_items = ItemList{item(2000 + n)};
        ItemsListUtility::saveListObj(engine.dataFolder(), engine.log(), TaskDataList{task}, "Zing_tasks");
        WeightList& screen = cargo.screen();
        screen.setProperties(*screen.CreateFirst()->getComponent<CarryItem>(), delivered);
        cargo.frame();
        ++n;
        state.ResumeTiming();
        CargoScreen::row(screen.list_first.back()).moveToSecond();
    }
}
BENCHMARK(BM_CargoDeliveryCompletingATask)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace toad
