#include "game/level/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/data/layers.h"
#include "game/enemy/enemy.h"
#include "game/environment/ground.h"
#include "game/environment/roles.h"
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

// Whether an enemy's ground lies within `reach` below the point: a wall, a
// rock or a breakable wall (what the enemies' ground probe counts).
bool StandsOnGround(engine::Vector3 at, float reach) {
  engine::RaycastHit hit;
  constexpr engine::LayerMask kGround =
      Layers::Mask(Layers::Wall) | Layers::Mask(Layers::Hookable) | Layers::Mask(Layers::Default);
  if (!engine::Physics::Raycast(at + engine::Vector3(0, 0.5f, 0), engine::Vector3::down(), hit, reach + 0.5f, kGround,
                                engine::QueryTriggerInteraction::Ignore)) {
    return false;
  }
  return hit.collider && hit.collider->gameObject().GetComponentInParent<IGround>();
}

// The gameplay camera's half height in units, from the gameplay scene.
float GameplayCameraSize() {
  float size = 0;
  auto visit = [&](const engine::Json& node, auto& self) -> void {
    for (const engine::Json& c : node.value("components", engine::Json::array())) {
      if (size == 0 && c.value("type", "") == "Camera") size = c.value("orthographicSize", 5.0f);
    }
    for (const engine::Json& child : node.value("children", engine::Json::array())) self(child, self);
  };
  visit(engine::Resources::Load("Scenes/Gameplay")->data, visit);
  return size > 0 ? size : 5;
}

// The menu's title as a band in reference pixels below the top of the
// screen, over every safe area: from the gameplay scene's "Main Menu/Logo",
// anchored to the top (then it moves down with the top inset) or the bottom.
struct Band {
  float top = 0, bottom = 0;
};
Band MenuTitleBand() {
  const engine::Json* logo = nullptr;
  auto visit = [&](const engine::Json& node, const std::string& parent, auto& self) -> void {
    std::string name = node.value("name", "");
    if (!logo && parent == "Main Menu" && name == "Logo") logo = &node;
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const engine::Json& child : *children) self(child, name, self);
  };
  auto scene = engine::Resources::Load("Scenes/Gameplay");
  visit(scene->data, "", visit);
  std::string file = scene->file.string();
  if (!logo) throw engine::ContentError(file + ": no Main Menu/Logo");
  for (const engine::Json& c : logo->value("components", engine::Json::array())) {
    if (c.value("type", "") != "RectTransform") continue;
    auto pair = [&](const char* key, engine::Vector2 fallback) {
      const engine::Json& v = c.value(key, engine::Json::array());
      return v.is_array() && v.size() == 2 ? engine::Vector2{v[0].get<float>(), v[1].get<float>()} : fallback;
    };
    engine::Vector2 amin = pair("anchorMin", {0.5f, 0.5f}), amax = pair("anchorMax", {0.5f, 0.5f});
    engine::Vector2 pos = pair("anchoredPosition", {}), size = pair("sizeDelta", {100, 100}), pivot = pair("pivot", {0.5f, 0.5f});
    float upper = pos.y + size.y * (1 - pivot.y), lower = pos.y - size.y * pivot.y;  // from its anchor, y up
    if (amin.y == 1 && amax.y == 1) return {-upper, -lower + kDeepestTopInsetPixels};
    float screen = engine::Renderer::kReferenceSize.y;
    if (amin.y == 0 && amax.y == 0) return {screen - upper, screen - lower};
    throw engine::ContentError(file + ": the menu's Logo is anchored to neither the top nor the bottom");
  }
  throw engine::ContentError(file + ": the menu's Logo has no RectTransform");
}

constexpr float kHeroHeight = 1.8f, kEnemyHeight = 2.0f;

// Where the hero can be, each with how high his body reaches above that point.
struct Reach {
  std::string what;
  float y, height;
};

// Everything the hero can touch: his spawn, every enemy, every surface of every wall.
std::vector<Reach> ReachablePoints(const LevelInfo& info, engine::GameObject& level) {
  constexpr float kHero = kHeroHeight, kEnemy = kEnemyHeight, kHanging = 1.72f;
  std::vector<Reach> out{{"the spawn point", info.playerSpawnPoint->position().y, kHero}};
  for (auto& e : info.enemies) out.push_back({"enemy '" + e->name() + "'", e->transform().position().y, kEnemy});
  std::vector<engine::Ref<Wall>> walls;
  level.GetComponentsInChildren(walls);
  // No one clings to a side wall above the ceiling's underside.
  float roof = 1e9f;
  for (auto& w : walls) {
    if (w->type == WallType::Ceiling && w->anchorMin) roof = std::min(roof, w->anchorMin->position().y);
  }
  for (auto& w : walls) {
    if (!w->anchorMin || !w->anchorMax) continue;
    std::string name = "wall '" + w->gameObject().name + "'";
    float lo = w->anchorMin->position().y, hi = w->anchorMax->position().y;
    switch (w->type) {
      case WallType::Floor: out.push_back({name, hi, kHero}); break;
      case WallType::Ceiling: out.push_back({name, lo - kHanging, kHanging}); break;
      case WallType::LeftWall:
      case WallType::RightWall: out.push_back({name, std::min(std::max(lo, hi), roof - kHero), kHero}); break;
    }
  }
  return out;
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
  std::vector<engine::Ref<ILevelObject>> objects;
  level->GetComponentsInChildren(objects, true);
  for (auto& o : objects) ++report.objects[o->Kind()];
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

  // The camera follows the hero between its limits; at the top limit, whatever
  // reaches above the HUD band's lower edge would be under the HUD.
  float size = 0;
  try {
    size = GameplayCameraSize();
  } catch (const engine::ContentError& e) {
    fault(std::string("cannot read the gameplay camera: ") + e.what());
    return report;
  }
  float unitsPerPixel = 2 * size / engine::Renderer::kReferenceSize.y;
  float top = info->anchorTopCamera->position().y, min = info->anchorMinCamera->position().y;
  for (const Reach& r : ReachablePoints(*info, *level)) {
    float cam = std::clamp(r.y, min, top);
    float bandEdge = cam + size - (kHudBandPixels + kDeepestTopInsetPixels) * unitsPerPixel;
    if (r.y + r.height > bandEdge + 1e-3f) {
      char text[160];
      std::snprintf(text, sizeof text, "%s reaches %.2f, under the HUD (clear below %.2f; raise anchorTopCamera to %.2f)",
                    r.what.c_str(), r.y + r.height, bandEdge, top + (r.y + r.height - bandEdge));
      fault(text);
    }
  }

  // The menu shows the level behind its title, the camera on the hero's spawn
  // (within its limits): no one stands under the title, on any safe area.
  Band title;
  try {
    title = MenuTitleBand();
  } catch (const engine::ContentError& e) {
    fault(std::string("cannot read the menu's title: ") + e.what());
    return report;
  }
  {
    float cam = std::clamp(info->playerSpawnPoint->position().y, min, top);
    float titleTop = cam + size - title.top * unitsPerPixel;
    float titleBottom = cam + size - title.bottom * unitsPerPixel;
    std::vector<Reach> bodies{{"the hero", info->playerSpawnPoint->position().y, kHeroHeight}};
    for (auto& e : info->enemies) bodies.push_back({"enemy '" + e->name() + "'", e->transform().position().y, kEnemyHeight});
    for (const Reach& b : bodies) {
      if (b.y < titleTop && b.y + b.height > titleBottom) {
        char text[200];
        std::snprintf(text, sizeof text, "%s (%.2f to %.2f) stands under the menu's title (%.2f to %.2f)", b.what.c_str(),
                      b.y, b.y + b.height, titleBottom, titleTop);
        fault(text);
      }
    }
  }

  // Let the bodies settle for a second: every enemy must still stand where it was put.
  std::vector<engine::Vector3> placed;
  for (auto& e : info->enemies) placed.push_back(e->transform().position());
  rt.RunFrames(60, 1.0f / 60);
  for (size_t i = 0; i < info->enemies.size(); ++i) {
    auto& e = info->enemies[i];
    engine::Vector3 now = e->transform().position();
    bool moved = (now - placed[i]).magnitude() > 0.25f && !e->patrolHandler;  // a patrol walks off its spot
    if (moved || !StandsOnGround(now, 0.3f)) {
      fault("enemy '" + e->name() + "' placed at (" + std::to_string(placed[i].x) + ", " + std::to_string(placed[i].y) +
            ") does not stand on a floor");
    }
  }
  if (!StandsOnWall(info->playerSpawnPoint->position(), 1.5f)) fault("the spawn point is not on a floor");
  return report;
}
