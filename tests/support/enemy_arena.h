#pragma once
// A content folder like the shipped one whose "Levels/Level 1" is a small
// arena: a floor, walls, the hero's spawn point and the enemies asked for.
// Everything else is a copy of the real content (a couple of megabytes).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/runtime.h"
#include "game/sim/sim_driver.h"
#include "tests/support/files.h"

struct ArenaEnemy {
  std::string name;
  std::string templatePath;  // "Templates/Enemies/Sword"
  float x = 0, y = 0;
  bool facesLeft = true;
  nlohmann::json extra = nlohmann::json::object();  // more keys of the node (components, children)
};

class EnemyArena {
 public:
  // extraChildren go under "Props"; levelInfo holds more LevelInfo fields (paths from the level's root).
  EnemyArena(float spawnX, const std::vector<ArenaEnemy>& enemies, const nlohmann::json& extraChildren = nlohmann::json::array(),
             const nlohmann::json& levelInfo = nlohmann::json::object()) {
    CopyShippedContent(dir_.path(), {"Levels"});
    std::filesystem::create_directories(dir_ / "Levels");
    using nlohmann::json;
    auto wall = [](const char* t, const char* name, float x, float y, float sx, float sy) {
      return json{{"template", t}, {"name", name}, {"position", {x, y, 0}}, {"scale", {sx, sy, 1}}};
    };
    json walls = json::array({wall("Templates/Walls/Floor", "Floor", 0, -0.5f, 14, 1),
                              wall("Templates/Walls/Ceiling", "Ceiling", 0, 12.5f, 14, 1),
                              wall("Templates/Walls/Left Wall", "Left Wall", -6.5f, 6, 1, 14),
                              wall("Templates/Walls/Right Wall", "Right Wall", 6.5f, 6, 1, 14)});
    json list = json::array(), nodes = json::array();
    for (const ArenaEnemy& e : enemies) {
      json node = e.extra;
      node["template"] = e.templatePath;
      node["name"] = e.name;
      node["position"] = {e.x, e.y, 0};
      node["rotation"] = {0, e.facesLeft ? -90 : 90, 0};
      nodes.push_back(node);
      list.push_back("Enemies/" + e.name);
    }
    json info = {{"type", "LevelInfo"}, {"environmentType", "city"},
                 {"playerSpawnPoint", "Spawn"}, {"anchorBottomCamera", "Camera"},
                 {"anchorMinCamera", "Camera"}, {"anchorTopCamera", "Camera Top"},
                 {"enemies", list}};
    info.update(levelInfo);
    json level = {
        {"name", "Level 1"},
        {"components", json::array({info})},
        {"children", json::array({{{"name", "Spawn"}, {"position", {spawnX, 0, 0}}},
                                  {{"name", "Camera"}, {"position", {0, 0, 0}}},
                                  {{"name", "Camera Top"}, {"position", {0, 4, 0}}},
                                  {{"name", "Walls"}, {"children", walls}},
                                  {{"name", "Enemies"}, {"children", nodes}},
                                  {{"name", "Props"}, {"children", extraChildren}}})}};
    std::ofstream(dir_ / "Levels" / "Level 1.json") << level.dump(1);
  }

  // Options that load the arena as a normal level, already in play.
  SimOptions Options() const {
    SimOptions o;
    o.contentDir = dir_.path();
    o.setInts = {{"DisplayLevelNumber", 100}, {"TutorialShown", 100}, {"LevelNumber", 0}};
    o.start = true;
    o.until = SimOptions::Until::Frames;
    o.untilValue = 100000;
    return o;
  }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_{"arena"};
};

// Steps the session until done() holds or `limit` real seconds have passed.
template <class F>
inline bool RunUntil(SimSession& s, double limit, F done) {
  double until = s.runtime().time().unscaledTime + limit;
  while (s.runtime().time().unscaledTime < until) {
    s.Step();
    if (done()) return true;
  }
  return false;
}

// A web shot along a drag of (dx, dy) pixels (y up, as the arrow turns): press at the
// screen centre, drag, release two frames later.
inline void Shoot(SimSession& s, float dx, float dy) {
  using K = engine::PointerEvent::Kind;
  s.runtime().input().Push({K::Down, {540, 1170}});
  s.Step();
  s.runtime().input().Push({K::Move, {540 + dx, 1170 + dy}});
  s.Step();
  s.runtime().input().Push({K::Up, {540 + dx, 1170 + dy}});
  s.Step();
}
inline void ShootRight(SimSession& s) { Shoot(s, 200, 0); }
