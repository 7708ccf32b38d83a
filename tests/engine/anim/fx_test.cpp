/*
 * Checks the effect components through the data they hold, with nothing drawn: line points and
 * widths, trail points, particles and the letters of a floating text. Components are set up on
 * objects of a Runtime, then stepped in frames of 0.02 s, so ages and counts follow from the
 * number of frames. Where a particle system must not start by itself, its fields are set between
 * BeginBuild and EndBuild, before it wakes. Ranges given as two equal numbers take chance out of
 * the particle tests.
 */
#include <gtest/gtest.h>

#include "engine/fx/floating_text.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/object_tree.h"
#include "engine/runtime.h"

using namespace engine;

TEST(LineRenderer, PointsWidthsAndColoursAlongTheLineInEitherSpace) {
  Runtime rt;
  GameObject& go = rt.CreateObject("Rope");
  go.transform().SetLocalPosition({1, 1, 0});
  auto& line = go.AddComponent<LineRenderer>();
  line.SetPositionCount(2);
  line.SetPosition(0, {0, 0, 0});
  line.SetPosition(1, {2, 0, 0});
  line.startWidth = 0.2f;
  line.endWidth = 0.0f;
  line.endColor = Color::black();
  EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.1f);
  EXPECT_FLOAT_EQ(line.ColorAt(0.5f).r, 0.5f);
  // By default points are world positions, and the object's place at (1, 1, 0) has no effect. In
  // local space it is added: (2, 0, 0) becomes (3, 1, 0).
  EXPECT_EQ(line.WorldPositions()[1], Vector3(2, 0, 0));
  line.useWorldSpace = false;
  EXPECT_EQ(line.WorldPositions()[1], Vector3(3, 1, 0));
  // With a count of 2 the valid indices are 0 and 1. Setting a point doesn't lengthen the line.
  EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
}

TEST(TrailRenderer, DropsPointsAsItMovesAndForgetsThemAfterItsTime) {
  Runtime rt;
  GameObject& go = rt.CreateObject("Weapon");
  auto& trail = go.AddComponent<TrailRenderer>();
  trail.time = 0.1f;
  trail.minVertexDistance = 0.5f;
  // Each step of 1 is more than the minimum distance of 0.5, so each frame leaves a point. Four
  // frames take 0.08 s, less than the trail's time of 0.1, so none has gone yet.
  for (int i = 0; i < 4; ++i) {
    go.transform().SetLocalPosition(go.transform().localPosition() + Vector3(1, 0, 0));
    rt.Frame(0.02f);
  }
  EXPECT_EQ(trail.points().size(), 4u);
  EXPECT_EQ(trail.points().back().position.x, 4);
  // Switching off stops new points but leaves the old ones to age out.
  trail.emitting = false;
  rt.RunFrames(3, 0.02f);
  EXPECT_LT(trail.points().size(), 4u);  // the oldest have aged out
  rt.RunFrames(10, 0.02f);
  EXPECT_TRUE(trail.points().empty());
}

TEST(ParticleSystem, BurstLivesAndPlayingEndsAfterTheCycleAndTheLastParticle) {
  Runtime rt;
  rt.BeginBuild();  // fields set before the systems wake, as content does
  GameObject& go = rt.CreateObject("HitFX");
  go.transform().SetLocalPosition({5, 0, 0});
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.duration = 0.5f;
  ps.startLifetime = {1, 1};
  ps.startSpeed = {2, 2};
  ps.bursts = {{0, 12}, {0.2f, 3}};
  GameObject& child = rt.CreateObject("Sparks", &go.transform());
  auto& sparks = child.AddComponent<ParticleSystem>();
  sparks.playOnAwake = false;
  sparks.bursts = {{0, 4}};
  rt.EndBuild();
  rt.Frame(0.02f);
  EXPECT_FALSE(ps.isPlaying());

  ps.Play();
  // The burst at time 0 is released by Play itself, before any frame.
  EXPECT_EQ(ps.particles().size(), 12u);
  EXPECT_EQ(sparks.particles().size(), 4u);  // children play along
  // 0.3 s passes the second burst at 0.2 s, giving 12 + 3, and no particle has reached its
  // lifetime of 1 s.
  rt.RunFrames(15, 0.02f);
  EXPECT_EQ(ps.particles().size(), 15u);
  for (const Particle& p : ps.particles()) {
    EXPECT_NEAR(Vector3::Distance(p.position, {5, 0, 0}), 2 * p.age, 1e-3f);  // flying out at the start speed
    EXPECT_LT(p.color.a, 1);                                                  // and fading
  }
  rt.RunFrames(20, 0.02f);  // 0.7 s: the cycle is over, the particles live on
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  // 65 frames are 1.3 s; the burst from 0.2 s died at about 1.2 s.
  rt.RunFrames(30, 0.02f);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, StopEmittingLetsLiveParticlesFinishAndRunsFromTheSeed) {
  // Each run has a Runtime of its own, so the seed alone decides the outcome.
  auto run = [](uint64_t seed) {
    RuntimeOptions o;
    o.seed = seed;
    Runtime rt(o);
    auto& ps = rt.CreateObject("Dust").AddComponent<ParticleSystem>();  // plays on awake
    ps.loop = true;
    // 50 per second is one particle per 0.02 s frame, about ten by the time of Stop.
    ps.rateOverTime = 50;
    ps.startSpeed = {0.5f, 3};
    rt.RunFrames(10, 0.02f);
    EXPECT_TRUE(ps.isEmitting());
    ps.Stop();
    size_t alive = ps.particles().size();
    EXPECT_GT(alive, 5u);
    // Stop ends playing at once while particles are still in the air. A system whose cycle runs
    // out by itself counts as playing until the last one is gone.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    rt.Frame(0.02f);
    EXPECT_EQ(ps.particles().size(), alive);  // no new ones
    return ps.particles().front().position.x;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

TEST(FloatingText, SpellsTheWordWithItsSizeAndLifetimeAndACopyShowsItsOwn) {
  Runtime rt;
  rt.BeginBuild();
  GameObject& go = rt.CreateObject("KillText");
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.duration = 1;
  ps.startLifetime = {0.5f, 0.5f};
  ps.startColor = {1, 0, 0, 1};
  auto& text = go.AddComponent<FloatingText>();
  rt.EndBuild();
  // The 2 becomes the letter size and the 3 multiplies the system's lifetime: 0.5 * 3 = 1.5 s.
  text.SetText("WHAM", 2, 3);
  ps.Play();
  ASSERT_EQ(ps.particles().size(), 4u);
  std::string spelt;
  // One particle per letter, kept in the order of the word, so reading the glyphs in turn spells
  // it.
  for (const Particle& p : ps.particles()) {
    spelt += static_cast<char>(p.glyph);
    EXPECT_EQ(p.size, 2);
    EXPECT_EQ(p.lifetime, 1.5f);
    EXPECT_EQ(p.color.r, 1);
  }
  EXPECT_EQ(spelt, "WHAM");
  EXPECT_LT(ps.particles()[0].position.x, ps.particles()[3].position.x);

  // The kill text's second kill: stop the first, copy it, show another word.
  ps.Stop();
  Ref<GameObject> copy = Instantiate(go);
  ASSERT_TRUE(copy);
  copy->GetComponent<FloatingText>()->SetText("POW", 1, 1);
  copy->GetComponent<ParticleSystem>()->Play();
  // The copied text must feed the copied system: three letters here, while the first system keeps
  // its four.
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->particles().size(), 3u);
  rt.RunFrames(10, 0.02f);
  EXPECT_EQ(ps.particles().size(), 4u);  // the first word finishes its life
  EXPECT_GT(ps.particles()[0].position.y, 0);  // rising
}
