#include "game/level/level_solver.h"

#include <limits>

#include "engine/field_codec.h"

#include "engine/runtime.h"
#include "game/level/game_manager.h"
#include "game/environment/roles.h"
#include "game/level/level_catalog.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"

namespace {

constexpr double kDragPixels = 200;
constexpr double kHoldSeconds = 0.1;
constexpr double kSettle = 0.1;  // after the hero is idle, before the next press

}  // namespace

void AppendShots(std::vector<SimInputStep>& input, const std::vector<SolverShot>& shots) {
  for (const SolverShot& s : shots) AppendAim(input, s.at, s.angle, kDragPixels, kHoldSeconds);
}

std::string ShotsScript(const std::vector<SolverShot>& shots) {
  engine::Json script = engine::Json::array();
  for (const SolverShot& s : shots) {
    script.push_back({{"at", s.at}, {"aim", s.angle}, {"drag", kDragPixels}, {"hold", kHoldSeconds}});
  }
  return script.dump(1) + "\n";
}

std::vector<std::pair<std::string, int>> ProgressFor(const std::string& resource) {
  const std::string& tutorial = LevelCatalog::TutorialLevelsPath;
  const std::string& level = LevelCatalog::LevelsPath;
  if (resource.rfind(tutorial, 0) == 0) {
    int k = std::stoi(resource.substr(tutorial.size()));
    int display = LevelCatalog::TutorialDisplayLevels.at(k - 1);
    return {{"DisplayLevelNumber", display}, {"TutorialShown", display - 1}, {"LevelNumber", 0}};
  }
  int n = std::stoi(resource.substr(level.size()));
  return {{"DisplayLevelNumber", 1000}, {"TutorialShown", 1000}, {"LevelNumber", n - 1}};
}

namespace {

struct Outcome {
  bool won = false, lost = false, idle = false;
  int kills = 0;
  int acted = 0;  // level furniture set off so far
  double idleAt = 0;
  engine::Vector3 heroAt;
};

Outcome Play(const std::string& resource, const SolverOptions& so, const std::vector<SolverShot>& shots) {
  SimOptions o;
  o.contentDir = so.contentDir;
  o.setInts = ProgressFor(resource);
  o.start = true;
  o.until = SimOptions::Until::Idle;
  AppendShots(o.input, shots);
  double limit = (shots.empty() ? 0.0 : shots.back().at) + so.shotBudget;
  SimSession session(o);
  Outcome out;
  while (session.Step()) {
    auto gm = GameManager::Instance;
    if (gm && gm->outcome() != GameManager::Outcome::None) break;
    if (session.runtime().time().unscaledTime > limit) break;
  }
  auto gm = GameManager::Instance;
  if (!gm) return out;
  out.won = gm->outcome() == GameManager::Outcome::Won;
  out.lost = gm->outcome() == GameManager::Outcome::Lost;
  out.kills = gm->enemyDeathToll;
  if (auto level = gm->currentLevel) {
    std::vector<engine::Ref<ILevelObject>> objects;
    level->gameObject().GetComponentsInChildren(objects, true);
    for (auto& o : objects) out.acted += o->HasActed();
  }
  out.idleAt = session.runtime().time().unscaledTime;
  if (auto hero = gm->player) {
    out.idle = hero->State() == PlayerState::Idle;
    out.heroAt = hero->transform().position();
  }
  return out;
}

}  // namespace

SolveResult SolveLevel(const std::string& resource, const SolverOptions& so) {
  SolveResult result;
  Outcome now = Play(resource, so, {});
  result.simulations = 1;
  std::vector<engine::Vector3> visited{now.heroAt};
  while (static_cast<int>(result.shots.size()) < so.maxShots) {
    double at = now.idleAt + kSettle;
    int bestKill = -1, bestAct = -1, bestNovel = -1;
    Outcome killOut, actOut, novelOut;
    float farthest = 0.5f;  // a move must take the hero somewhere new
    for (int a = 0; a < 360; a += so.angleStep) {
      std::vector<SolverShot> trial = result.shots;
      trial.push_back({at, static_cast<float>(a)});
      Outcome o = Play(resource, so, trial);
      ++result.simulations;
      if (o.won) {
        result.won = true;
        result.shots = std::move(trial);
        result.kills = o.kills;
        return result;
      }
      if (o.lost || !o.idle) continue;
      if (o.kills > now.kills && (bestKill < 0 || o.kills > killOut.kills)) {
        bestKill = a;
        killOut = o;
      }
      if (o.acted > now.acted && (bestAct < 0 || o.acted > actOut.acted)) {
        bestAct = a;
        actOut = o;
      }
      float novelty = std::numeric_limits<float>::max();
      for (const engine::Vector3& v : visited) novelty = std::min(novelty, (o.heroAt - v).magnitude());
      if (novelty > farthest) {
        farthest = novelty;
        bestNovel = a;
        novelOut = o;
      }
    }
    int pick = bestKill >= 0 ? bestKill : bestAct >= 0 ? bestAct : bestNovel;
    if (pick < 0) break;  // nowhere left to go
    result.shots.push_back({at, static_cast<float>(pick)});
    now = bestKill >= 0 ? killOut : bestAct >= 0 ? actOut : novelOut;
    visited.push_back(now.heroAt);
  }
  result.kills = now.kills;
  return result;
}
