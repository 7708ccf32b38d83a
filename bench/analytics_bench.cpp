// The local event store, in a file as in a game: what recording an analytics
// event costs the thread that records it (the game's main thread), with the
// queue never full, and how fast the writer thread puts records on disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "services/event_store.h"

namespace {

const std::string kParams = R"({"status":"Start","progression01":"Start_Level_4_normal"})";

struct BenchStore {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tetherline-bench-events";
  BenchStore() { std::filesystem::remove_all(dir); }
  ~BenchStore() { std::filesystem::remove_all(dir); }
};

void AppendBurst(services::EventStore& store, int n) {
  for (int i = 0; i < n; ++i) store.Append(services::EventRecord{0, i * 0.016, "game-analytics", "progression", kParams});
}

}  // namespace

// A burst of records (a level end sends five) appended; the writer catches up between bursts, untimed.
static void BM_EventStoreAppend(benchmark::State& state) {
  BenchStore at;
  services::EventStore store(at.dir);
  const int burst = static_cast<int>(state.range(0));
  for (auto _ : state) {
    AppendBurst(store, burst);
    state.PauseTiming();
    store.Flush();
    state.ResumeTiming();
  }
  state.counters["dropped"] = static_cast<double>(store.dropped());
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_EventStoreAppend)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond);

// Records appended and written to the file, one transaction per batch the writer takes.
static void BM_EventStoreWrite(benchmark::State& state) {
  BenchStore at;
  services::EventStore store(at.dir);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    AppendBurst(store, n);
    store.Flush();
  }
  state.counters["dropped"] = static_cast<double>(store.dropped());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventStoreWrite)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
