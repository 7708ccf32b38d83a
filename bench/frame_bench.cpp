// Frame overhead of the object model: 1,000 active objects, each with a
// component that does a little work in Update and LateUpdate.
#include <benchmark/benchmark.h>

#include "engine/runtime.h"

namespace {
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
  void LateUpdate() override { transform().SetLocalPosition({angle * 0.001f, transform().localPosition().y, transform().localPosition().z}); }
};
}  // namespace

static void BM_Frame1000Objects(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < 1000; ++i) rt.CreateObject("spinner " + std::to_string(i)).AddComponent<Spinner>();
  rt.Frame(1.0f / 60);  // Starts run here
  for (auto _ : state) rt.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Objects);
