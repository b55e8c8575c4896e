// The map: loading it headless with all eight cities reading their list files and the route
// view its cargo, and one frame of it once loaded, without drawing.

#include "bench/BenchSupport.h"
#include "delivery/ItemsListUtility.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace toad {
namespace {

// A player at Lork with cargo for three tasks; every city has written its files on a first visit.
struct VisitedMap {
    VisitedMap() : engine(options()) {
        engine.settings().setString("CurrentCity", "Lork");
        engine.settings().setString("TargetCity", "Qrerton");
        const ItemList cargo = {Item{"Copper pot", 12, "pot", "Lork", "Qrerton", true, "Pots for Qrerton"},
                                Item{"Spice jar", 4, "spice", "Lork", "Flark", true, "Spices for Flark"},
                                Item{"Melon", 8, "melon", "", "", false, ""},
                                Item{"Old map", 2, "map", "Da", "Zing", true, "Letter to Zing"}};
        ItemsListUtility::saveListObj(engine.dataFolder(), engine.log(), cargo, "ZhabkaItems");
        load();
        engine.log().setSink([](LogLevel, const std::string&) {}); // the list lines of every load
    }
    static EngineOptions options() {
        EngineOptions o;
        o.dataDir = bench::freshDataFolder("toad-bench-map-scene");
        o.seed = 1;
        return o;
    }
    void load() {
        std::string error;
        if (!engine.loadScene("Map", &error)) {
            throw std::runtime_error(error);
        }
    }
    void frame() { bench::stepFrame(engine); }

    Engine engine;
};

void BM_MapSceneLoadWithEightCitiesFiles(benchmark::State& state) {
    VisitedMap map;
    for (auto _ : state) {
        map.load();
    }
}
BENCHMARK(BM_MapSceneLoadWithEightCitiesFiles)->Unit(benchmark::kMillisecond);

void BM_MapSceneFrame(benchmark::State& state) {
    VisitedMap map;
    map.frame(); // the first frame picks nothing here: the stored target is a neighbour
    for (auto _ : state) {
        map.frame();
    }
}
BENCHMARK(BM_MapSceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace toad
