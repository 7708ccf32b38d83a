// What a blow and slow motion look like: sparks, the flash of the struck body, the vignette.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "game/feedback/slow_motion_vignette.h"
#include "game/feedback/strike_effects.h"

using engine::Color;

// The two shapes are children of the struck body, which shows that the flash reaches down the
// hierarchy and gives each shape its own colours back, the outline included.
TEST(StrikeEffects, ABlowThrowsSparksAndFlashesTheBodyInRealTimeWithoutTouchingTheGamesRandom) {
  engine::Runtime rt;
  auto& fx = rt.CreateObject("fx").AddComponent<StrikeEffects>();
  auto& body = rt.CreateObject("enemy");
  auto& torso = rt.CreateObject("torso", &body.transform()).AddComponent<engine::ShapeRenderer>();
  auto& head = rt.CreateObject("head", &body.transform()).AddComponent<engine::ShapeRenderer>();
  torso.color = Color{0.8f, 0.2f, 0.2f, 1};
  head.color = Color{0.9f, 0.7f, 0.6f, 1};
  head.outlineColor = Color{0.1f, 0, 0, 1};

  engine::Time::SetTimeScale(0.2f);  // a kill slows time at once
  fx.Burst({1, 2, 0}, {1, 0, 0}, fx.sparkColor, 16);
  fx.Flash(body);
  EXPECT_EQ(fx.liveSparks(), 16);
  EXPECT_EQ(torso.color, Color::white());
  EXPECT_EQ(head.outlineColor, Color::white());
  // At a time scale of 0.2 these frames are only 0.027 s of game time.
  rt.RunFrames(8, 1.0f / 60);  // 0.13 s of real time
  EXPECT_FALSE(fx.flashing());
  EXPECT_EQ(torso.color, (Color{0.8f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(head.color, (Color{0.9f, 0.7f, 0.6f, 1}));
  EXPECT_EQ(head.outlineColor, (Color{0.1f, 0, 0, 1}));
  // Brings the total to 48 frames: 0.8 s of real time but 0.16 s of game time, in which sparks
  // aged by the scaled clock would still be alive.
  rt.RunFrames(40, 1.0f / 60);
  EXPECT_EQ(fx.liveSparks(), 0) << "sparks live half a second at most, whatever the time scale";
  // The first draw here can match the twin's first only if the effects took nothing from the
  // game's generator. A draw made for a spark would shift the sequence, and with it all later
  // play.
  int next = rt.random().Range(0, 1000000);
  engine::Runtime twin;  // the same seed, nothing run
  EXPECT_EQ(next, twin.random().Range(0, 1000000));
}

TEST(SlowMotionVignette, FadesInWhileTimeIsSlowAndOutAfter) {
  engine::Runtime rt;
  auto& v = rt.CreateObject("vignette").AddComponent<SlowMotionVignette>();
  auto& render = rt.GetSystem<engine::RenderSystem>();
  // The cast is unchecked and holds only while a runtime built this way draws with the null
  // backend, which keeps the vertices of its last frame.
  auto& backend = static_cast<engine::NullRenderBackend&>(render.renderer().backend());
  rt.RunFrames(2, 1.0f / 60);
  render.DrawFrame();
  EXPECT_TRUE(backend.frame().vertices.empty()) << "nothing at normal speed";
  engine::Time::SetTimeScale(0.2f);
  rt.RunFrames(12, 1.0f / 60);  // 0.2 s of real time: past the fade
  EXPECT_FLOAT_EQ(v.amount(), 1);
  render.DrawFrame();
  EXPECT_FALSE(backend.frame().vertices.empty());
  engine::Time::SetTimeScale(1);
  // As long as the fade in, and again counted in real time.
  rt.RunFrames(12, 1.0f / 60);
  EXPECT_FLOAT_EQ(v.amount(), 0);
}
