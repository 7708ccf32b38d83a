// The hero's live limbs are in the physics world only while a body they could
// push is within reach: far from everything they cost a step nothing, beside
// an enemy they push it as before, a body thrown at them as fast as the world
// lets anything move finds them there, and a dead hero's rag doll always falls.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "game/level/game_manager.h"
#include "game/data/layers.h"
#include "game/player/player.h"
#include "game/player/player_model.h"
#include "game/utilities/health/health_system.h"
#include "game/sim/sim_driver.h"

namespace {
// How many of the hero's limbs are simulated after a third of a second there
// (limbs in the world are looked at again every few steps).
int SimulatedLimbsAt(SimSession& s, engine::Vector3 at) {
  Player& hero = *GameManager::Instance->player;
  for (int i = 0; i < 20; ++i) {
    hero.transform().SetPosition(at);
    s.Step();
  }
  int n = 0;
  for (auto& part : hero.activeModel->parts) n += part && part->simulated;
  return n;
}
}  // namespace

TEST(HeroLimbs, AreSimulatedOnlyNearAMovableBodyAndAlwaysOnceDead) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 100}, {"TutorialShown", 100}, {"LevelNumber", 25}};  // Level 26
  o.start = true;
  SimSession s(o);
  for (int i = 0; i < 60; ++i) s.Step();
  Player& hero = *GameManager::Instance->player;
  ASSERT_TRUE(hero.activeModel);
  hero.healthSystem = nullptr;  // unhurt while he stands among them

  EXPECT_EQ(SimulatedLimbsAt(s, {0, -60, 0}), 0) << "far below the level, nothing is near";
  EXPECT_EQ(SimulatedLimbsAt(s, {-1.2f, 0, 0}), PlayerModel::kPartCount) << "beside the floor's swordsman";
  EXPECT_EQ(SimulatedLimbsAt(s, {0, -60, 0}), 0) << "and out again once he is gone";

  // A ball that meets only his limbs, thrown at his hips at the world's top
  // speed from near (it arrives in the step after its first look) and from
  // far, is stopped by them rather than passing through while they are out.
  constexpr int kLimbsOnly = 20;
  engine::Physics::IgnoreLayerCollision(kLimbsOnly, Layers::Player);
  engine::Runtime& rt = s.runtime();
  float perStep = engine::Physics::maxStepTranslation();
  for (float distance : {1.4f, 2.0f, 2.6f, 3.2f, 10.0f, 11.0f}) {
    engine::Vector3 at{0, -60, 0};
    ASSERT_EQ(SimulatedLimbsAt(s, at), 0) << distance;
    engine::Vector3 hips = hero.activeModel->parts[0]->transform().position();
    engine::GameObject& ball = rt.CreateObject("Thrown Ball");
    ball.SetLayer(kLimbsOnly);
    ball.transform().SetPosition(hips - engine::Vector3(distance, 0, 0));
    ball.AddComponent<engine::CircleCollider>().radius = 0.15f;
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({perStep / engine::Time::fixedDeltaTime(), 0, 0});
    for (int i = 0; i < 40; ++i) {
      hero.transform().SetPosition(at);
      s.Step();
    }
    EXPECT_LT(ball.transform().position().x, hips.x) << "thrown from " << distance << " m, it passed through him";
    rt.Destroy(ball);
  }

  hero.healthSystem = std::make_shared<Orvel::Utilities::HealthSystem>(1, 1);
  hero.TakeHit(engine::Vector3::left());
  ASSERT_TRUE(hero.IsDead());
  for (int i = 0; i < 5; ++i) s.Step();
  for (auto& part : hero.activeModel->parts) EXPECT_TRUE(part->simulated && !part->isKinematic) << "the rag doll falls";
}
