// Steady gameplay frames allocate nothing: Level 26 with the hero, its five
// enemies, physics, the UI and the null renderer, through aiming, a shot and
// the swing, headless and drawn to a backend that shows its frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/alloc_count.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"

namespace {

// Stands in for a window: shows every frame and counts what reaches it.
struct ShownBackend : engine::RenderBackend {
  int triangles = 0, texts = 0;
  engine::Vector2 outputSize() const override { return {540, 1170}; }
  void Begin(engine::Color, engine::Rect, engine::Color) override {}
  void Triangles(const engine::Vertex*, int count, const engine::Sprite*) override { triangles += count / 3; }
  void Text(const engine::TextDraw&) override { ++texts; }
  engine::Vector2 MeasureText(const std::string&, int pixelSize, const std::string& text) override {
    return {pixelSize * 0.6f * text.size(), pixelSize * 1.2f};
  }
  void Present() override {}
};

struct FrameCounts {
  int steady = 0, aimingSteady = 0, swingingSteady = 0, shots = 0;
};

FrameCounts PlayAndCount(bool drawn) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 100}, {"TutorialShown", 100}, {"LevelNumber", 25}};  // Level 26
  o.start = true;
  o.untilValue = 420;
  constexpr double kPress = 2.0, kRelease = 2.5;
  AppendAim(o.input, kPress, 170, 200, kRelease - kPress);  // aim up-left, shoot at the left wall
  SimSession s(o);
  ShownBackend* shown = nullptr;
  if (drawn) {
    auto b = std::make_unique<ShownBackend>();
    shown = b.get();
    s.runtime().GetSystem<engine::RenderSystem>().SetBackend(std::move(b));
  }
  for (int i = 0; i < 60; ++i) s.Step();  // loaded, playing, settled
  FrameCounts n;
  while (true) {
    long before = engine::AllocationsOnThisThread();
    if (!s.Step()) break;
    long made = engine::AllocationsOnThisThread() - before;
    double t = s.runtime().time().unscaledTime;
    auto hero = GameManager::Instance ? GameManager::Instance->player : engine::Ref<Player>{};
    if (s.eventsLastFrame() > 0) {
      n.shots += t > kRelease - 1e-6 && t < kRelease + 0.1;
      continue;  // a frame where something happens (a press, a shot, a landing) may allocate
    }
    EXPECT_EQ(made, 0) << "frame " << s.runtime().time().frameCount << " at " << t << " s";
    ++n.steady;
    n.aimingSteady += t > kPress + 0.05 && t < kRelease - 0.02;
    n.swingingSteady += hero && hero->State() == PlayerState::Swing;
  }
  if (shown) {
    EXPECT_GT(shown->triangles, 1000) << "the frames were drawn";
  }
  return n;
}

}  // namespace

TEST(GameplayFrames, SteadyFramesAllocateNothing) {
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn" : "headless");
    FrameCounts n = PlayAndCount(drawn);
    EXPECT_GT(n.aimingSteady, 20) << "aiming frames were measured";
    EXPECT_GT(n.swingingSteady, 20) << "swinging frames were measured";
    EXPECT_GE(n.shots, 1) << "the web was shot";
    EXPECT_GT(n.steady, 250);
  }
}
