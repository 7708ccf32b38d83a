// What recording an analytics event costs the thread that records it (the
// game's main thread): the append to the event store's queue, with the writer
// thread putting the records into a file store meanwhile. "dropped" counts
// records the queue had no room for.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "services/event_store.h"

static void BM_EventStoreAppend(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tetherline-bench-events";
  std::filesystem::remove_all(dir);
  {
    services::EventStore store(dir);
    const std::string params = R"({"status":"Start","progression01":"Start_Level_4_normal"})";
    double t = 0;
    for (auto _ : state) {
      store.Append(services::EventRecord{0, t += 0.016, "game-analytics", "progression", params});
    }
    state.counters["dropped"] = static_cast<double>(store.dropped());
    store.Flush();
  }
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventStoreAppend)->Unit(benchmark::kNanosecond);
