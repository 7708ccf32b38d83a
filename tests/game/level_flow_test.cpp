// The level controller over the real gameplay scene and levels, driven by the
// headless session frame by frame.
#include <gtest/gtest.h>

#include "engine/event_channel.h"
#include "engine/runtime.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_events.h"
#include "game/level/level_info.h"
#include "game/sim/sim_driver.h"
#include "engine/fx/floating_text.h"
#include "engine/fx/particle_system.h"
#include "tests/support/game_access.h"

// In these cases a tutorial loads at display numbers 1, 2 and 4 while TutorialShown is still below
// that number. Display 1 with 1 already shown gets the normal level, and display 3 has no
// tutorial. Display 29 has wrapped to level number 0 and must not bring the first tutorial back.
TEST(LevelFlow, TutorialChoiceByDisplayNumber) {
  struct Case {
    int display, tutorialShown, levelNumber;
    const char* resource;
    bool tutorial;
    int index;
  };
  const Case cases[] = {
      {1, -1, 0, "Levels/Tutorial 1", true, 0}, {2, 1, 1, "Levels/Tutorial 2", true, 1},
      {4, 3, 3, "Levels/Tutorial 3", true, 2},  {1, 1, 0, "Levels/Level 1", false, -1},
      {3, 2, 2, "Levels/Level 3", false, -1},   {29, 4, 0, "Levels/Level 1", false, -1},
  };
  for (const Case& c : cases) {
    SimSession s(Progress(c.display, c.tutorialShown, c.levelNumber));
    s.Step();
    EXPECT_EQ(Manager().currentLevelResource(), c.resource) << c.display;
    EXPECT_EQ(Manager().isTutorial, c.tutorial) << c.display;
    EXPECT_EQ(Manager().tutorialLevelIndex, c.index) << c.display;
    EXPECT_EQ(GameData::GameplayState, GameplayState::menu) << "a loaded level waits for play";
  }
}

// Level number 27 loads the resource named Level 28, since resource names count from 1. Going on
// from there stores 0 as the level number and 41 as the display number.
TEST(LevelFlow, NextLevelWrapsAfterTheLastWhileTheDisplayNumberCounts) {
  SimSession s(Progress(40, 40, 27));
  s.Step();
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 28");
  Manager().GoToNextLevel();
  s.Step();  // the reload takes effect at the end of this frame
  s.Step();
  EXPECT_EQ(GameData::LevelNumber(), 0);
  EXPECT_EQ(GameData::DisplayLevelNumber(), 41);
  EXPECT_EQ(Manager().currentLevelResource(), "Levels/Level 1");
}

TEST(LevelFlow, KillsSlowTimeAndASecondKillRestartsTheCount) {
  SimSession s(Progress(3, 2, 2));  // Level 3 has several enemies
  s.Step();
  Manager().StartGameplay();
  ASSERT_GE(Manager().currentLevel->EnemyCount(), 3);
  EnemyAt(0).TakeHit({1, 0, 0});
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
  // The physics step shrinks with the time scale, 0.02 * 0.2 = 0.004, so slow motion keeps the
  // same number of physics steps per real second.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.004f);
  RunSeconds(s, 0.3);
  EnemyAt(1).TakeHit({1, 0, 0});
  RunSeconds(s, 0.45);
  // By now 0.75 s have passed since the first kill but only 0.45 s since the second. Had the first
  // kill's timer survived, time would already run at full speed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f) << "the second kill restarted the 0.5 s";
  RunSeconds(s, 0.1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  EXPECT_EQ(Manager().enemyDeathToll, 2);
  EXPECT_EQ(Manager().outcome(), GameManager::Outcome::None);
}

TEST(LevelFlow, LastKillWinsAndTheResultWaitsTwoSecondsOfGameTime) {
  SimSession s(Progress(1, 1, 0));  // Level 1: one enemy
  s.Step();
  Manager().StartGameplay();
  ASSERT_EQ(Manager().currentLevel->EnemyCount(), 1);
  // Measured on the unscaled clock, because the wait is always 2 s in game time and would not show
  // how long the slow motion lasted.
  double killedAt = engine::Time::unscaledTime();
  EnemyAt(0).TakeHit({1, 0, 0});
  EXPECT_EQ(Manager().outcome(), GameManager::Outcome::Won);
  EXPECT_EQ(GameData::GameplayState, GameplayState::over);
  // 2 s of real time at 0.2 count 0.4 s; the other 1.6 s of game time pass at full speed.
  while (Manager().IsInvoking("DelayedLevelComplete")) s.Step();
  EXPECT_NEAR(engine::Time::unscaledTime() - killedAt, 3.6, 0.05);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// What a listener such as analytics hears of a level, and what the level
// controller has already counted when it hears.
TEST(LevelFlow, ARecorderHearsTheStartEachDeathAfterItIsCountedAndTheEnd) {
  // The recorder's lines give the order in which the events reach it. For three enemies that is:
  // started, died 1, died 2, won, died 3.
  SimSession s(Progress(3, 2, 2));
  s.Step();
  engine::Runtime& rt = s.runtime();
  std::vector<std::string> heard;
  engine::EventChannel<LevelStarted>::Of(rt).Subscribe(
      [&](const LevelStarted& e) { heard.push_back("started " + e.resource + (e.tutorial ? " tutorial" : "")); },
      ListenOrder::Record);
  // The toll is read while the event is being delivered, so the number proves that the controller
  // counted the death before this listener ran.
  engine::EventChannel<EnemyDied>::Of(rt).Subscribe(
      [&](const EnemyDied& e) { heard.push_back("died " + std::to_string(Manager().enemyDeathToll)); },
      ListenOrder::Record);
  engine::EventChannel<LevelEnded>::Of(rt).Subscribe(
      [&](const LevelEnded& e) { heard.push_back(e.won ? "won" : "lost"); }, ListenOrder::Record);
  Manager().StartGameplay();
  int count = Manager().currentLevel->EnemyCount();
  std::vector<std::string> expected{"started Levels/Level 3"};
  for (int i = 0; i < count; ++i) {
    EnemyAt(i).TakeHit({1, 0, 0});
    // The second hit must add no line to the recording, or the lists would differ.
    EnemyAt(i).TakeHit({1, 0, 0});  // a dead enemy dies once
    // The end of the level is raised from inside the handling of the last death, so it reaches the
    // recorder ahead of that death.
    if (i == count - 1) expected.push_back("won");  // the controller ends the level while it counts
    expected.push_back("died " + std::to_string(i + 1));
  }
  EXPECT_EQ(heard, expected);
}

// A normal level's last kill keeps time slow for 2 s; in a tutorial 0.55 s is enough to be back at
// full speed.
TEST(LevelFlow, TutorialLastKillSlowsOnlyHalfASecond) {
  SimSession s(Progress(1, -1, 0));
  s.Step();
  Manager().StartGameplay();
  EnemyAt(0).TakeHit({1, 0, 0});
  EXPECT_EQ(Manager().outcome(), GameManager::Outcome::Won);
  RunSeconds(s, 0.55);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(LevelFlow, AnEnemyDiesOnceAndLeavesTheRayCastLayer) {
  SimSession s(Progress(3, 2, 2));
  s.Step();
  Manager().StartGameplay();
  Enemy& e = EnemyAt(0);
  // The handle turns false once the enemy is destroyed. The plain reference does not, so it must
  // not be used after the waits below.
  engine::Ref<Enemy> handle = e.ref<Enemy>();
  e.TakeHit({1, 0, 0});
  e.TakeHit({1, 0, 0});
  EXPECT_EQ(Manager().enemyDeathToll, 1);
  EXPECT_TRUE(e.IsDead());
  EXPECT_EQ(e.gameObject().layer(), engine::kIgnoreRaycastLayer);
  // The hit point is an object of its own with its own layer, so moving the enemy's root alone
  // would leave it in the way of ray casts.
  EXPECT_EQ(e.hitPointPosition->gameObject().layer(), engine::kIgnoreRaycastLayer);
  // Removal after 2.35 s of game time (stretched by the 0.5 s of slow motion).
  RunSeconds(s, 2.3);
  // 2.3 s of real time are 0.1 s of slowed and 1.8 s of normal game time, 1.9 s in all. The next
  // 0.5 s bring it to 2.4 s, past the removal.
  EXPECT_TRUE(handle);
  RunSeconds(s, 0.5);
  EXPECT_FALSE(handle);
}

TEST(LevelFlow, HapticsFollowTheVibrationSetting) {
  for (int on : {1, 0}) {
    SimOptions o = Progress(3, 2, 2);
    // The setting joins the stored values before the session is built, so the game starts with it.
    o.setInts.push_back({"IsVibrationOn", on});
    SimSession s(o);
    s.Step();
    Manager().StartGameplay();
    EnemyAt(0).TakeHit({0, 1, 0});
    auto& played = services::Haptics::Of(s.runtime()).played();
    if (on) {
      ASSERT_EQ(played.size(), 1u);
      EXPECT_EQ(played[0], services::HapticType::MediumImpact);
    } else {
      EXPECT_TRUE(played.empty());
    }
  }
}

// One text effect serves the kills in turn. When it is still busy, the new word goes on a clone,
// so the earlier word is not cut off or moved.
TEST(LevelFlow, AKillDuringTheLastKillsWordShowsItOnACopy) {
  SimSession s(Progress(3, 2, 2));
  s.Step();
  Manager().StartGameplay();
  auto text = Manager().particleText;
  ASSERT_TRUE(text);
  EnemyAt(0).TakeHit({1, 0, 0});
  EXPECT_TRUE(text->isPlaying());
  engine::Vector3 hit = EnemyAt(0).GetHitPoint().position();
  EXPECT_EQ(text->transform().position().y, hit.y);
  EXPECT_EQ(text->transform().position().z, hit.z - 1);
  // Only x has slack: the layout may shift a word sideways to keep it on screen, while y and z
  // must follow the hit point exactly.
  EXPECT_NEAR(text->transform().position().x, hit.x, 1) << "at the kill, moved in as far as the screen's edge asks";
  RunSeconds(s, 0.1);
  // Just 0.1 s after the first kill the first word is still up, which is what forces the copy.
  EnemyAt(1).TakeHit({1, 0, 0});
  EXPECT_FALSE(text->isEmitting()) << "the earlier word stops emitting and finishes";
  std::vector<engine::Ref<engine::ParticleSystem>> texts;
  // The order matters below: index 0 is the original effect and index 1 the clone, found by the
  // suffix that cloning adds to the name.
  for (auto* t : {"Kill Text", "Kill Text(Clone)"}) {
    engine::GameObject* go = s.runtime().Find(t);
    ASSERT_NE(go, nullptr) << t;
    texts.push_back(go->GetComponent<engine::ParticleSystem>());
  }
  EXPECT_TRUE(texts[1]->isPlaying());
  EXPECT_EQ(Manager().lastKillText(), texts[1]->GetComponent<engine::FloatingText>()->text());
  // The copy goes after the effect's duration (game time, stretched by slow motion).
  RunSeconds(s, 3.0);
  // Only the clone is destroyed. The original has to survive, as later kills use it again.
  EXPECT_FALSE(texts[1]);
  EXPECT_TRUE(texts[0]);
}

TEST(LevelFlow, TheEnemyShrinksAwayBeforeItIsRemoved) {
  SimSession s(Progress(3, 2, 2));
  s.Step();
  Manager().StartGameplay();
  Enemy& e = EnemyAt(0);
  // Held as a handle because the bone goes away together with the enemy, and the last check needs
  // to see that.
  engine::Ref<engine::Transform> bone = e.rootbone;
  e.TakeHit({1, 0, 0});
  RunSeconds(s, 2.2);  // 0.5 s of slow motion (0.1 s of game time), then 1.7 s
  EXPECT_EQ(bone->localScale(), engine::Vector3::one()) << "it lies still for 2.1 s of game time";
  RunSeconds(s, 0.4);  // game time 2.2: shrinking
  ASSERT_TRUE(bone);
  // Game time 2.2 s lies inside the shrinking, which runs from 2.1 s to the removal at 2.35 s, so
  // the scale must be strictly between 0 and 1.
  EXPECT_LT(bone->localScale().x, 1.0f);
  EXPECT_GT(bone->localScale().x, 0.0f);
  RunSeconds(s, 0.2);  // past 2.35 s of game time
  EXPECT_FALSE(bone);
}
