#include "game/level/level_check.h"

#include <cmath>

#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "game/data/layers.h"
#include "game/enemy/enemy.h"
#include "game/environment/wall.h"
#include "game/level/level_catalog.h"
#include "game/level/level_info.h"

std::vector<std::string> GameLevelResources() {
  std::vector<std::string> out;
  for (int k = 0; k < LevelCatalog::TutorialCount; ++k) out.push_back(LevelCatalog::TutorialResource(k));
  for (int n = 0; n < LevelCatalog::TotalLevelsCount; ++n) out.push_back(LevelCatalog::LevelResource(n));
  return out;
}

namespace {
// Whether a Wall lies within `reach` below the point.
bool StandsOnWall(engine::Vector3 at, float reach) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(at + engine::Vector3(0, 0.5f, 0), engine::Vector3::down(), hit, reach + 0.5f,
                                Layers::Mask(Layers::Wall))) {
    return false;
  }
  return hit.collider && hit.collider->GetComponent<Wall>();
}
}  // namespace

LevelReport CheckLevel(const std::string& resource, const std::filesystem::path& contentDir) {
  LevelReport report;
  report.resource = resource;
  auto fault = [&](std::string text) { report.faults.push_back(std::move(text)); };
  engine::RuntimeOptions options;
  options.contentDir = contentDir;
  engine::Runtime rt(options);
  engine::Ref<engine::GameObject> level;
  try {
    level = engine::Instantiate(engine::Resources::Load(resource));
  } catch (const engine::ContentError& e) {
    fault(e.what());
    return report;
  }
  auto info = level->GetComponent<LevelInfo>();
  if (!info) {
    fault("the root object has no LevelInfo");
    return report;
  }
  report.enemies = info->EnemyCount();
  if (info->enemies.empty()) fault("no enemies: the level cannot be won");
  for (size_t i = 0; i < info->enemies.size(); ++i) {
    if (!info->enemies[i]) fault("enemies entry " + std::to_string(i) + " is empty");
  }
  if (!info->playerSpawnPoint) fault("no playerSpawnPoint");
  if (!info->anchorMinCamera || !info->anchorTopCamera || !info->anchorBottomCamera) fault("a camera anchor is missing");
  if (info->anchorMinCamera && info->anchorTopCamera &&
      info->anchorMinCamera->position().y > info->anchorTopCamera->position().y) {
    fault("anchorMinCamera lies above anchorTopCamera");
  }
  if (!report.ok()) return report;

  // Let the bodies settle for a second: every enemy must still stand where it was put.
  std::vector<engine::Vector3> placed;
  for (auto& e : info->enemies) placed.push_back(e->transform().position());
  rt.RunFrames(60, 1.0f / 60);
  for (size_t i = 0; i < info->enemies.size(); ++i) {
    auto& e = info->enemies[i];
    engine::Vector3 now = e->transform().position();
    bool moved = (now - placed[i]).magnitude() > 0.25f && !e->patrolHandler;  // a patrol walks off its spot
    if (moved || !StandsOnWall(now, 0.3f)) {
      fault("enemy '" + e->name() + "' placed at (" + std::to_string(placed[i].x) + ", " + std::to_string(placed[i].y) +
            ") does not stand on a floor");
    }
  }
  if (!StandsOnWall(info->playerSpawnPoint->position(), 1.5f)) fault("the spawn point is not on a floor");
  return report;
}
