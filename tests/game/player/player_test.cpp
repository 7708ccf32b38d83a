// The hero in the real gameplay scene and levels, driven frame by frame by
// the headless session with pointer input pushed as a finger would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "game/data/game_data.h"
#include "game/data/layers.h"
#include "game/enemy/enemy.h"
#include "game/environment/roles.h"
#include "game/environment/wall.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/player/arrow_pointer.h"
#include "game/player/player_model.h"
#include "game/player/web_animator.h"
#include "game/utilities/health/health_system.h"
#include "game/player/web_shooter.h"
#include "game/sim/sim_driver.h"
#include "tests/support/files.h"

using engine::Vector3;

namespace {
// Presses start here and drags are offsets from it: a drag of 200 pixels at 90 degrees ends at
// (540, 1370).
constexpr engine::Vector2 kCentre{540, 1170};

// Stored values that decide how the session opens: the tutorial variant has TutorialShown at 0,
// the other one starts past it. Tests may append to setInts before building a session.
SimOptions Level1(bool tutorial = false) {
  SimOptions o;
  if (tutorial) o.setInts = {{"DisplayLevelNumber", 1}, {"TutorialShown", 0}};
  else o.setInts = {{"DisplayLevelNumber", 3}, {"TutorialShown", 3}, {"LevelNumber", 0}};
  o.start = true;
  o.until = SimOptions::Until::Frames;
  // Far more frames than a test steps, so the tests' own loops decide when to stop.
  o.untilValue = 100000;
  return o;
}

// One simulated session with a finger to drive it. The tests reach its objects through
// GameManager::Instance and GameData, which are shared by the whole process, so runs are kept in
// separate blocks and one ends before the next begins.
struct HeroRun {
  SimSession s;
  explicit HeroRun(SimOptions o = Level1()) : s(o) { Frames(3); }  // play has begun
  Player& player() { return *GameManager::Instance->player; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) s.Step();
  }
  void Push(engine::PointerEvent::Kind k, engine::Vector2 at) { s.runtime().input().Push({k, at}); }
  // Press, drag dragPx at deg on the next frame, hold, release.
  void Aim(float deg, float dragPx, int holdFrames = 6) {
    // Degrees run counterclockwise from the right, so 0 shoots right and 90 up. A frame follows
    // each event, so press, drag and release are handled in separate frames; with the default hold
    // the whole gesture takes 1 + 6 + 1 = 8 frames.
    float r = deg * engine::kDeg2Rad;
    engine::Vector2 end = kCentre + engine::Vector2{std::cos(r) * dragPx, std::sin(r) * dragPx};
    Push(engine::PointerEvent::Kind::Down, kCentre);
    Frames(1);
    Push(engine::PointerEvent::Kind::Move, end);
    Frames(holdFrames);
    Push(engine::PointerEvent::Kind::Up, end);
    Frames(1);
  }
  template <class Pred>
  bool RunUntil(Pred p, int maxFrames = 600) {
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame and one met on the final frame still counts. Predicates may therefore
    // also gather values frame by frame.
    for (int i = 0; i < maxFrames; ++i) {
      if (p()) return true;
      s.Step();
    }
    return p();
  }
  // Returns at once for a hero that is already idle, so call it after the shot or hit has taken
  // effect.
  bool UntilIdle() {
    return RunUntil([&] { return player().State() == PlayerState::Idle; });
  }
  // A shot makes its target the current wall when it is fired. During a flight this names the wall
  // ahead, and it tells where the hero stands only once it is idle.
  std::string WallName() { return player().webShooter->currentWall->gameObject().name; }
};
}  // namespace

TEST(Player, SetUpOnItsSpawnFloorInTheSelectedModel) {
  HeroRun h;
  Player& p = h.player();
  EXPECT_EQ(p.State(), PlayerState::Idle);
  Vector3 spawn = GameManager::Instance->currentLevel->playerSpawnPoint->position();
  EXPECT_NEAR(Vector3::Distance(p.transform().position(), spawn), 0, 1e-4f);
  EXPECT_EQ(h.WallName(), "Floor");
  ASSERT_TRUE(p.activeModel);
  EXPECT_EQ(p.activeModel->ID(), (CharacterId{CharacterCategoryType::common, 0}));
  // Adds up booleans, so 1 means that exactly one model is visible.
  int shown = 0;
  for (auto& m : p.allModels) shown += m->gameObject().activeSelf();
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(p.healthSystem);
  EXPECT_EQ(p.healthSystem->Health(), 6);
}

TEST(Player, AStoredSelectionMatchingNoModelFallsBackToTheFirst) {
  SimOptions o = Level1();
  // Index 7 in the epic category matches no model. The fallback must also show in
  // GameData::SelectedCharacter, not just in the model on screen.
  o.setInts.push_back({"SelectedCharacterIndex", 7});
  o.setStrings = {{"SelectedCategoryIndex", "epic"}};
  {
    HeroRun h(o);
    EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{CharacterCategoryType::common, 0}));
    EXPECT_EQ(h.player().activeModel->ID(), GameData::SelectedCharacter());
  }
  // Replaces the index appended above and keeps the epic category, which shows that the category
  // was readable and index 7 was what failed.
  o.setInts.back() = {"SelectedCharacterIndex", 2};
  HeroRun chosen(o);
  EXPECT_EQ(chosen.player().activeModel->ID(), (CharacterId{CharacterCategoryType::epic, 2}));
}

TEST(Player, ADragShorterThanTheMinimumOnlyRestoresTime) {
  HeroRun h;
  h.Push(engine::PointerEvent::Kind::Down, kCentre);
  h.Frames(1);
  EXPECT_NEAR(engine::Time::timeScale(), 0.2f, 1e-6f) << "aiming slows time";
  EXPECT_TRUE(h.player().arrowPointer->arrowBase->gameObject().activeSelf());
  // Half a pixel is under the one-pixel minimum, so the release counts as no shot.
  h.Push(engine::PointerEvent::Kind::Move, kCentre + engine::Vector2{0.5f, 0});
  h.Frames(3);
  h.Push(engine::PointerEvent::Kind::Up, kCentre + engine::Vector2{0.5f, 0});
  h.Frames(1);
  EXPECT_NEAR(engine::Time::timeScale(), 1, 1e-6f);
  EXPECT_EQ(h.player().State(), PlayerState::Idle);
  EXPECT_FALSE(h.player().arrowPointer->arrowBase->gameObject().activeSelf());
  EXPECT_FALSE(h.player().webShooter->webAnimator2D->draw) << "no web was fired";
}

TEST(Player, APressDuringASwingDropsTheHeroOntoTheFirstWallItTouches) {
  HeroRun h;
  h.Aim(90, 200);  // up at the ceiling
  ASSERT_EQ(h.player().State(), PlayerState::Swing);
  h.Frames(50);
  float heightAtPress = h.player().transform().position().y;
  // The fall needs this much room to build up to its speed limit before landing.
  ASSERT_GT(heightAtPress, 5);
  h.Push(engine::PointerEvent::Kind::Down, kCentre);
  h.Frames(1);
  EXPECT_EQ(h.player().State(), PlayerState::FreeFall);
  h.Push(engine::PointerEvent::Kind::Up, kCentre);  // no drag: it keeps falling
  // Holds the lowest vertical velocity, which is the fastest fall since downward is negative.
  float slowest = 0, maxDrift = 0;
  float x = h.player().transform().position().x;
  // The predicate runs once per frame, so it samples speed and drift on the way down, the landing
  // frame included.
  bool landed = h.RunUntil([&] {
    slowest = std::min(slowest, h.player()._rigidbody->velocity().y);
    maxDrift = std::max(maxDrift, std::fabs(h.player().transform().position().x - x));
    return h.player().State() == PlayerState::Idle;
  });
  ASSERT_TRUE(landed);
  // The two bounds work together: the first proves the limit holds, the second that the fall got
  // close enough to test it.
  EXPECT_GE(slowest, -5.0f - 1e-4f) << "the fall speed is held at 5";
  EXPECT_LE(slowest, -4.9f) << "the fall was long enough to need the limit";
  EXPECT_LT(maxDrift, 1e-3f) << "falls straight in the plane";
  EXPECT_EQ(h.WallName(), "Floor");
  EXPECT_NEAR(h.player().transform().position().y, 0, 0.1f);
  // A landed hero is frozen in place so that physics cannot move it off its wall.
  EXPECT_EQ(h.player()._rigidbody->constraints, engine::RigidbodyConstraints::FreezeAll);
}

TEST(Player, AHitPushesUpAndAwayOnTheFloorAndStraightDownFromTheCeiling) {
  {
    HeroRun h;
    h.player().TakeHit({1, 0, 0});
    EXPECT_EQ(h.player().State(), PlayerState::FreeFall);
    Vector3 v = h.player()._rigidbody->velocity();
    // A push of 10 along the diagonal gives 10 / 1.414 = 7.07 on each axis. No frame runs between
    // hit and reading, so gravity has no part in it.
    EXPECT_NEAR(v.x, 10 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(v.y, 10 / std::sqrt(2.0f), 1e-3f);
    EXPECT_EQ(h.player().healthSystem->Health(), 5);
  }
  {
    HeroRun h;
    h.Aim(90, 200);
    ASSERT_TRUE(h.UntilIdle());
    ASSERT_EQ(h.WallName(), "Ceiling");
    // The hit points sideways and up, yet on the ceiling neither part of it is used: the push is
    // (0, -10).
    h.player().TakeHit({1, 0.5f, 0});
    Vector3 v = h.player()._rigidbody->velocity();
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, -10, 1e-3f);
    // A second hit while falling adds nothing but still costs health.
    h.Frames(2);
    // Read after the two frames and right before the hit, so gained fall speed does not enter the
    // comparison.
    Vector3 before = h.player()._rigidbody->velocity();
    h.player().TakeHit({-1, 0, 0});
    Vector3 after = h.player()._rigidbody->velocity();
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_EQ(h.player().healthSystem->Health(), 4);
  }
}

TEST(Player, TheSixthHitKillsAndLosesTheLevel) {
  HeroRun h;
  Player& p = h.player();
  // Five hits take health from 6 to 1, and the hero must survive each of them.
  for (int i = 1; i <= 5; ++i) {
    p.TakeHit({1, 0, 0});
    h.Frames(1);
    EXPECT_NE(p.State(), PlayerState::Dead) << "hit " << i;
  }
  p.TakeHit({1, 0, 0});
  EXPECT_EQ(p.State(), PlayerState::Dead);
  EXPECT_EQ(p.playerHealth, 0);
  EXPECT_EQ(GameManager::Instance->outcome(), GameManager::Outcome::Lost);
  EXPECT_EQ(GameData::GameplayState, GameplayState::over);
  EXPECT_FALSE(p._collider->enabled());
  // Once dead, the model's parts are handed to physics and fall as loose bodies. The revive below
  // has to make them kinematic again, or they would not follow the animation.
  for (auto& part : p.activeModel->parts) EXPECT_FALSE(part->isKinematic);
  p.TakeHit({1, 0, 0});
  EXPECT_EQ(p.healthSystem->Health(), 0) << "a dead hero takes no more hits";

  // The revive puts it back on its spawn floor, whole and in play.
  GameManager::Instance->RevivePlayerWithAd_Success();
  EXPECT_EQ(p.State(), PlayerState::Idle);
  EXPECT_EQ(p.healthSystem->Health(), 6);
  EXPECT_TRUE(p._collider->enabled());
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  for (auto& part : p.activeModel->parts) EXPECT_TRUE(part->isKinematic);
}

TEST(Player, TutorialHeroesAreNeverKilled) {
  HeroRun h(Level1(true));
  ASSERT_TRUE(GameManager::Instance->isTutorial);
  // There is no health system at all here, so TakeHit has to work without one.
  EXPECT_FALSE(h.player().healthSystem);
  EXPECT_FALSE(h.player().healthBarCanvas->activeSelf());
  // Ten hits are more than the six that kill outside the tutorial.
  for (int i = 0; i < 10; ++i) {
    h.player().TakeHit({1, 0, 0});
    h.Frames(1);
  }
  EXPECT_NE(h.player().State(), PlayerState::Dead);
  EXPECT_EQ(GameManager::Instance->outcome(), GameManager::Outcome::None);
}

namespace {
// A hookable that says whether it is reeled in, as a shield or a barrel would.
struct TestHookable : engine::Component, IHookable {
  // Set per role by the test; it is the answer the hero gets when it asks whether to pull this in.
  bool reelsIn = true;
  int hooks = 0;
  void Hooked() override { ++hooks; }
  bool ReelsIn() const override { return reelsIn; }
};
}  // namespace

TEST(Player, AHookedThingIsReeledInUnlessItsRoleSaysItStays) {
  enum class Role { None, ReeledIn, Stays };
  // With Role::None the thing has no hookable component, and it must still be hooked and pulled
  // in.
  for (Role role : {Role::None, Role::ReeledIn, Role::Stays}) {
    SCOPED_TRACE(static_cast<int>(role));
    HeroRun h;
    Vector3 hero = h.player().transform().position();
    // Something hookable between the hero and the right wall, at the height of the web.
    auto& thing = h.s.runtime().CreateObject("Thing");
    thing.SetLayer(Layers::Enemy);
    // Three units to the right and level with the web's origin, so a horizontal shot runs into it.
    Vector3 start = hero + Vector3{3, h.player().webShooter->origin->localPosition().y, 0};
    thing.transform().SetPosition(start);
    thing.AddComponent<engine::BoxCollider>().size = {0.6f, 0.6f, 1};
    // Kinematic, so gravity does not move it and the distance measured below comes from the
    // reeling alone.
    thing.AddComponent<engine::Rigidbody>().isKinematic = true;
    TestHookable* hookable = nullptr;
    if (role != Role::None) {
      hookable = &thing.AddComponent<TestHookable>();
      hookable->reelsIn = role == Role::ReeledIn;
    }
    h.Aim(0, 200);
    ASSERT_EQ(h.player().State(), PlayerState::Attack);
    ASSERT_EQ(h.player().hookedItem.get(), &thing.transform());
    if (hookable) {
      EXPECT_EQ(hookable->hooks, 1);
    }
    h.Frames(18);  // 0.3 s: past the reel-in delay, before the two meet
    float moved = Vector3::Distance(thing.transform().position(), start);
    if (role == Role::Stays) {
      EXPECT_LT(moved, 1e-4f);
    } else {
      EXPECT_GT(moved, 0.3f);
    }
  }
}

TEST(Player, AHookedEnemyIsStruckAndALevelWonMidFlightEndsIdleOnTarget) {
  {
    HeroRun h;  // Level 1: the only enemy stands between the hero and the right wall
    h.Aim(0, 200);
    ASSERT_EQ(h.player().State(), PlayerState::Attack);
    Enemy& enemy = *GameManager::Instance->currentLevel->enemies.at(0);
    EXPECT_TRUE(enemy.hooked);
    // Kept now, because the level is won before the flight ends and the hero must still arrive at
    // this very point.
    Vector3 target = h.player().targetPosition;
    ASSERT_TRUE(h.RunUntil([&] { return enemy.IsDead(); }));
    EXPECT_EQ(GameManager::Instance->outcome(), GameManager::Outcome::Won);
    // Shows that the win came in mid-flight, which is the case under test.
    EXPECT_NE(h.player().State(), PlayerState::Idle) << "won while still flying";
    ASSERT_TRUE(h.UntilIdle());
    EXPECT_LE(Vector3::Distance(h.player().transform().position(), target), 0.1f);
    EXPECT_EQ(h.WallName(), "Right Wall");
  }
  {
    HeroRun h;
    h.Aim(90, 200);
    ASSERT_EQ(h.player().State(), PlayerState::Swing);
    h.Frames(30);
    // Strikes the enemy directly while the hero swings elsewhere. It is the level's only one, so
    // the level is over at once.
    GameManager::Instance->currentLevel->enemies.at(0)->TakeHit({1, 0, 0});
    ASSERT_EQ(GameData::GameplayState, GameplayState::over);
    Vector3 target = h.player().targetPosition;
    ASSERT_TRUE(h.UntilIdle());
    EXPECT_LE(Vector3::Distance(h.player().transform().position(), target), 0.1f);
  }
}

TEST(Player, TheHerosTraceAndTheIdleStopOfTheDriver) {
  TempDir tmp("hero-trace");
  std::filesystem::path trace = tmp / "trace.jsonl";
  SimOptions o = Level1();
  o.until = SimOptions::Until::Idle;
  o.trace = trace;
  o.input = {{SimInputStep::Kind::Down, 0.5, kCentre},
             {SimInputStep::Kind::Move, 0.55, kCentre + engine::Vector2{0, 200}},
             {SimInputStep::Kind::Up, 0.6, kCentre + engine::Vector2{0, 200}}};
  {
    // The session ends with this block, before the trace is opened for reading.
    SimSession s(o);
    // Step returns false once the stop condition is met. The hero is also idle before the press at
    // 0.5 s, and that must not end the run.
    while (s.Step()) {
    }
    EXPECT_EQ(GameManager::Instance->player->State(), PlayerState::Idle);
    EXPECT_EQ(GameManager::Instance->player->webShooter->currentWall->gameObject().name, "Ceiling")
        << "the run waits for the flight to end";
    GameManager::Instance->player->TakeHit({1, 0, 0});
  }
  std::ifstream in(trace);
  std::vector<nlohmann::json> hero;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    std::string ev = j["ev"];
    // Other events share the file; these three kinds are kept in the order they were written.
    if (ev == "player_state" || ev == "web_shot" || ev == "player_hit") hero.push_back(j);
  }
  // An assertion that stops the test, since the lines below index five entries.
  ASSERT_EQ(hero.size(), 5u);
  // The shot is recorded before the change of state it causes.
  EXPECT_EQ(hero[0]["ev"], "web_shot");
  EXPECT_EQ(hero[0]["wall"], "Ceiling");
  EXPECT_TRUE(hero[0]["hooked"].is_null());
  EXPECT_EQ(hero[0]["rock"], false);
  EXPECT_NEAR(hero[0]["y"].get<float>(), 26, 1e-3f);
  EXPECT_EQ(hero[1]["state"], "Swing");
  EXPECT_EQ(hero[2]["state"], "Idle");
  // The hero stops 1.72 short of the web's point, at 24.28. The margin leaves room for the 0.1
  // within which a flight counts as arrived.
  EXPECT_NEAR(hero[2]["y"].get<float>(), 26 - 1.72f, 0.11f);
  // The hit made after the run knocks the hero loose first and is recorded second.
  EXPECT_EQ(hero[3]["state"], "FreeFall");
  EXPECT_EQ(hero[4]["ev"], "player_hit");
  EXPECT_EQ(hero[4]["health"], 5);
}
