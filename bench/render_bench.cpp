// Drawing a frame of 500 shapes and 50 texts offscreen at the reference size
// (1080 x 2340) on the CPU, through the SDL backend's canvas and SDL's software
// renderer. Arg 0: the same texts every frame (they stay cached as images);
// arg 1: every text changes every frame (each one rendered afresh).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/sdl_platform.h"
#include "engine/random.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"

using namespace engine;

static void BM_RenderFrame500Shapes50Texts(benchmark::State& state) {
  const bool freshTexts = state.range(0) != 0;
  Runtime rt;
  WindowOptions window;
  window.width = 1080;
  window.height = 2340;
  window.offscreen = true;
  window.audio = false;
  SdlPlatform platform(rt, window);
  Renderer& r = rt.GetSystem<RenderSystem>().renderer();
  r.SetCamera({{0, 0}, 10});

  struct Shape {
    int kind;
    Vector2 at;
    float size, angle;
    Color color;
  };
  std::vector<Shape> shapes;
  uint64_t seed = 12345;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((seed >> 33) % 10000) / 10000.0f;
  };
  for (int i = 0; i < 500; ++i) {
    shapes.push_back({i % 4, {next() * 9 - 4.5f, next() * 20 - 10}, 0.2f + next() * 0.8f, next() * 360,
                      {next(), next(), next(), 1}});
  }
  const Vector2 pentagon[5] = {{0, 1}, {0.95f, 0.31f}, {0.59f, -0.81f}, {-0.59f, -0.81f}, {-0.95f, 0.31f}};
  long frame = 0;
  for (auto _ : state) {
    r.BeginFrame({0.1f, 0.12f, 0.16f, 1});
    r.SetSpace(DrawSpace::World);
    for (const Shape& s : shapes) {
      switch (s.kind) {
        case 0: r.FillRect(s.at, {s.size, s.size * 0.6f}, s.angle, s.color); break;
        case 1: r.FillCircle(s.at, s.size * 0.5f, s.color); break;
        case 2: {
          Vector2 p[5];
          for (int k = 0; k < 5; ++k) p[k] = s.at + pentagon[k] * (s.size * 0.5f);
          r.FillPolygon(p, s.color);
          break;
        }
        default: r.FillCapsule(s.at, s.at + Vector2(0, s.size), s.size * 0.25f, s.color); break;
      }
    }
    r.SetSpace(DrawSpace::Screen);
    for (int i = 0; i < 50; ++i) {
      std::string text = "Score " + std::to_string(freshTexts ? frame * 50 + i : i);
      r.DrawText(text, "DejaVuSans", 40, Color::white(), {static_cast<float>(40 + (i % 5) * 200), 2200.0f - (i / 5) * 200, 200, 60});
    }
    r.EndFrame();
    ++frame;
  }
  state.counters["triangles"] = r.lastFrameStats().triangles;
}
BENCHMARK(BM_RenderFrame500Shapes50Texts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
