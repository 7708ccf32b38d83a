#pragma once
// The events of a level, published on the runtime's event channels
// (engine/event_channel.h). Listeners hear in three rounds: the level
// controller first (it keeps the rules: the kill count, win and loss), then
// feedback (haptics, screens, sound), then recorders (the trace, analytics),
// so a recorder sees the state the event produced.
#include <string>

#include "engine/math.h"

class Enemy;
struct WebShot;

namespace ListenOrder {
constexpr int Rules = 0;
constexpr int Feedback = 1;
constexpr int Record = 2;
}  // namespace ListenOrder

// The play button was pressed (on a tutorial level too).
struct LevelStarted {
  const std::string& resource;  // e.g. "Levels/Level 3"
  bool tutorial;
};

// The hero's web left for a wall.
struct ShotFired {
  const WebShot& shot;
};

// A blow took the hero's health to `health` (a tutorial hero keeps his).
struct HeroHit {
  engine::Vector3 direction;
  int health;
};

// The hero went down: the level is lost.
struct HeroDied {
  engine::Vector3 direction;
};

// An enemy died; `at` is its hit point.
struct EnemyDied {
  const Enemy& enemy;
  engine::Vector3 at;
};

// The level was won or lost (the result screens follow 2 s later).
struct LevelEnded {
  bool won;
};
