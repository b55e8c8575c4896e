// Load and save of a city's task list: 50 tasks of 10 items each.

#include "delivery/ItemsListUtility.h"
#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"

#include <SDL_log.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace toad {
namespace {

std::string numbered(std::string_view text, int n) {
    return std::string(text) + " " + std::to_string(n);
}

// Builds the same list on every call, so the encode, decode, save and load figures all concern
// equal data. Names and cities are derived from the indices: task 8 runs from City 1 to City 2 and
// holds Item 80 to Item 89.
TaskDataList fiftyTasksOfTenItems() {
    TaskDataList tasks;
    for (int t = 0; t < 50; ++t) {
        TaskData task;
        task.task_name = numbered("Task", t);
        // The Cyrillic word puts multi-byte UTF-8 text through the encoder and decoder as well as
        // ASCII.
        task.task_description = numbered("Bring the goods of task", t) + " to the mill — быстро";
        task.type = static_cast<TaskData::TaskType>(t % 3);
        task.from = numbered("City", t % 7);
        // One step further round the same seven cities, so a task's target differs from its
        // source: task 6 goes from City 6 to City 0.
        task.target = numbered("City", (t + 1) % 7);
        // The list has to be assigned before the loop below reaches through it with the arrow.
        task.items = ItemList{};
        for (int i = 0; i < 10; ++i) {
            Item item;
            item.name = numbered("Item", t * 10 + i);
            item.weight = i + 1;
            item.img_name = numbered("item", i) + ".png";
            item.from = task.from;
            item.target = task.target;
            item.is_in_task = true;
            item.task_name = task.task_name;
            task.items->push_back(item);
        }
        task.revard = 100 + t;
        task.reward_items = ItemList{task.items->front()};
        tasks.push_back(task);
    }
    return tasks;
}

void BM_EncodeTaskList(benchmark::State& state) {
    const TaskDataList tasks = fiftyTasksOfTenItems();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListFileEncoder::encode(tasks));
    }
    // One more encode, after the timed loop, gives the size of a single list; times the iterations
    // it yields the bytes per second.
    state.SetBytesProcessed(std::int64_t(state.iterations() * ListFileEncoder::encode(tasks).size()));
}
BENCHMARK(BM_EncodeTaskList)->Unit(benchmark::kMicrosecond);

void BM_DecodeTaskList(benchmark::State& state) {
    // Encoded once before the loop, so that only decoding is timed.
    const std::string bytes = ListFileEncoder::encode(fiftyTasksOfTenItems());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListFileDecoder::decode(bytes));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeTaskList)->Unit(benchmark::kMicrosecond);

// The whole operations on a real data folder: the save includes the atomic write's two fsyncs.
class DataFolderFixture : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        // Keep the per-operation log lines off the terminal.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_ERROR);
        // mkdtemp overwrites the X's in place, so it needs a writable string, which afterwards
        // holds the path of the new folder. If it fails, root becomes empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "toad-bench-XXXXXX").string();
        root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    Log log;
};

BENCHMARK_DEFINE_F(DataFolderFixture, SaveListObj)(benchmark::State& state) {
    const DataFolder folder(root);
    const TaskDataList tasks = fiftyTasksOfTenItems();
    // Each iteration saves under the same name, so the folder does not gain a list per iteration.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ItemsListUtility::saveListObj(folder, log, tasks, "Da_tasks"));
    }
}
BENCHMARK_REGISTER_F(DataFolderFixture, SaveListObj)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(DataFolderFixture, LoadObj)(benchmark::State& state) {
    const DataFolder folder(root);
    // Stores the list under the name the loop loads, outside the timing.
    ItemsListUtility::saveListObj(folder, log, fiftyTasksOfTenItems(), "Da_tasks");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ItemsListUtility::loadTaskList(folder, log, "Da_tasks"));
    }
}
BENCHMARK_REGISTER_F(DataFolderFixture, LoadObj)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace toad
