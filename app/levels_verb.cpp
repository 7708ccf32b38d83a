// `tetherline levels`: checks every level the game loads.
#include <cstdio>

#include "app/cli.h"
#include "app/verbs.h"
#include "game/level/level_check.h"
#include "game/level/level_solver.h"

static int Levels(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  bool solve = true;
  std::string only;
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--no-solve") return solve = false, true;
    if (a == "--level") return only = r.value(a), true;
    return false;
  });
  std::vector<std::string> resources = GameLevelResources();
  if (!only.empty()) resources = {only};
  int bad = 0;
  for (const std::string& resource : resources) {
    LevelReport r = CheckLevel(resource, common.contentDir);
    if (r.ok() && solve) {
      SolverOptions so;
      so.contentDir = common.contentDir;
      SolveResult s = SolveLevel(resource, so);
      if (!s.won) r.faults.push_back("the solver found no win: " + std::to_string(s.kills) + " of " +
                                     std::to_string(r.enemies) + " enemies after " + std::to_string(s.shots.size()) +
                                     " shots");
      std::string line;
      for (const SolverShot& shot : s.shots) {
        line += ' ';
        line += std::to_string(static_cast<int>(shot.angle));
      }
      if (s.won) {
        std::printf("ok    %-20s %d enem%s, won in %zu shot%s (angles%s)\n", resource.c_str(), r.enemies,
                    r.enemies == 1 ? "y" : "ies", s.shots.size(), s.shots.size() == 1 ? "" : "s", line.c_str());
        continue;
      }
    }
    if (r.ok()) {
      std::printf("ok    %-20s %d enem%s\n", resource.c_str(), r.enemies, r.enemies == 1 ? "y" : "ies");
    } else {
      ++bad;
      for (const std::string& f : r.faults) std::printf("FAULT %-20s %s\n", resource.c_str(), f.c_str());
    }
  }
  std::printf("%d of %zu levels sound%s\n", static_cast<int>(resources.size()) - bad, resources.size(),
              solve ? " and won by the solver" : "");
  return bad ? 1 : 0;
}

static app::VerbRegistration levels({"levels", "checks every level: it loads, its enemies stand, its spawn is on a floor, a solver wins it",
                                     "[--content-dir DIR] [--level RESOURCE] [--no-solve]", Levels});
