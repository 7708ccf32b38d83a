#pragma once
// Short ways into the game a test's sim session is running.
#include "engine/game_object.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"
#include "game/ui/ui_manager.h"

inline GameManager& Manager() { return *GameManager::Instance; }
inline UIManager& Ui() { return *UIManager::Instance; }
inline Player& Hero() { return *Manager().player; }
// The current level's i-th enemy, in the level's order.
inline Enemy& EnemyAt(int i) { return *Manager().currentLevel->enemies.at(i); }
inline bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// Options for a session that opens on display level `display` with the stored
// progress given (tutorials seen, index of the next normal level).
inline SimOptions Progress(int display, int tutorialShown, int levelNumber) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", display}, {"TutorialShown", tutorialShown}, {"LevelNumber", levelNumber}};
  o.until = SimOptions::Until::Frames;
  o.untilValue = 100000;
  return o;
}

// The session's real (unscaled) time in seconds.
inline double Now(SimSession& s) { return s.runtime().time().unscaledTime; }

// Steps the session through `seconds` of 60 frames a second.
inline void RunSeconds(SimSession& s, double seconds) {
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) s.Step();
}
