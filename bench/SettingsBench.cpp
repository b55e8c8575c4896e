#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A settings database in a folder of its own, removed afterwards.
class BenchSettings {
  public:
    BenchSettings() {
        std::string pattern = (fs::temp_directory_path() / "toad-settings-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        m_settings.emplace(m_folder / "settings.db", m_log);
    }
    ~BenchSettings() {
        m_settings.reset();
        fs::remove_all(m_folder);
    }
    toad::Settings& settings() { return *m_settings; }

  private:
    fs::path m_folder;
    toad::Log m_log;
    std::optional<toad::Settings> m_settings;
};

// A frame that changes `range(0)` keys and ends with the engine's flush; reports the time per set.
void BM_SettingsSetsThenEndOfFrameFlush(benchmark::State& state) {
    const auto setsPerFlush = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int key = 0; key < setsPerFlush; ++key) {
        keys.push_back("Coins_" + std::to_string(key));
    }
    BenchSettings bench;
    toad::Settings& settings = bench.settings();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) {
            settings.setInt(key, value);
        }
        settings.flush();
    }
    state.counters["per_set"] =
        benchmark::Counter(static_cast<double>(setsPerFlush),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettingsSetsThenEndOfFrameFlush)->Arg(1)->Arg(10)->Arg(100);

// A busy frame as the game makes them: many sets to a few keys (coins, speed, weight), one
// transaction at its end; reports the time per set.
void BM_SettingsManySetsFewKeysThenFlush(benchmark::State& state) {
    const auto setsPerFrame = static_cast<int>(state.range(0));
    const std::string keys[] = {"Coins_0", "hp", "current_weight", "HighDist", "SL"};
    BenchSettings bench;
    toad::Settings& settings = bench.settings();
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < setsPerFrame; ++i) {
            settings.setInt(keys[i % 5], ++value);
        }
        settings.flush();
    }
    state.counters["per_set"] =
        benchmark::Counter(static_cast<double>(setsPerFrame),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettingsManySetsFewKeysThenFlush)->Arg(20)->Arg(100);

// The common frame: components store values that did not change (the cargo screen's weight).
void BM_SettingsUnchangedSetThenFlush(benchmark::State& state) {
    BenchSettings bench;
    toad::Settings& settings = bench.settings();
    settings.setInt("current_weight", 12);
    settings.setString("CurrentCity", "Da");
    for (auto _ : state) {
        settings.setInt("current_weight", 12);
        settings.setString("CurrentCity", "Da");
        settings.flush();
    }
}
BENCHMARK(BM_SettingsUnchangedSetThenFlush);

void BM_SettingsGetInt(benchmark::State& state) {
    BenchSettings bench;
    toad::Settings& settings = bench.settings();
    for (int key = 0; key < 100; ++key) {
        settings.setInt("ToadLvl" + std::to_string(key), key);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.getInt("ToadLvl42"));
    }
}
BENCHMARK(BM_SettingsGetInt);

} // namespace
