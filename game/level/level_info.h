#pragma once
// The root component of every level: its spawn point, enemies, camera limits,
// background and the decorations shown before play (an effect, a passing
// train, passing cars).
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/data/game_enums.h"

class Enemy;
class Train;
class Cars;

struct CameraAnchors {
  engine::Ref<engine::Transform> bottom, min, top;
};

class LevelInfo : public engine::Component {
 public:
  EnvironmentType environmentType = EnvironmentType::jungle;
  engine::Ref<engine::Transform> bg;
  engine::Ref<engine::GameObject> pfx;
  engine::Ref<Train> train;  // background vehicles, sent away when play starts
  engine::Ref<Cars> cars;
  engine::Ref<engine::Transform> playerSpawnPoint;
  engine::Ref<engine::Transform> anchorBottomCamera;
  engine::Ref<engine::Transform> anchorMinCamera;
  engine::Ref<engine::Transform> anchorTopCamera;
  std::vector<engine::Ref<Enemy>> enemies;

  int EnemyCount() const { return static_cast<int>(enemies.size()); }
  CameraAnchors GetCameraAnchors() const { return {anchorBottomCamera, anchorMinCamera, anchorTopCamera}; }
  void OnLevelStart();
};
