// Loading and tearing down a level-sized tree should cost time linear in its
// size: one parent with N children, built from content and destroyed.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/object_tree.h"
#include "engine/runtime.h"

static void BM_WideTreeLoadAndTearDown(benchmark::State& state) {
  engine::Runtime rt;
  auto res = std::make_shared<engine::Resource>();
  res->path = "Levels/Wide";
  res->file = "Levels/Wide.json";
  res->data = {{"name", "Wide"}, {"children", engine::Json::array()}};
  for (int64_t i = 0; i < state.range(0); ++i) res->data["children"].push_back({{"name", "c"}});
  for (auto _ : state) {
    engine::Ref<engine::GameObject> root = engine::Instantiate(res);
    rt.Destroy(*root);
    rt.Frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WideTreeLoadAndTearDown)->Arg(30000)->Arg(120000)->Unit(benchmark::kMillisecond);
