// `tetherline levels`: checks every level the game loads.
#include <cstdio>

#include "app/cli.h"
#include "app/verbs.h"
#include "game/level/level_check.h"

static int Levels(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  app::CommonOptions common = app::ParseArgs(args, nullptr);
  int bad = 0;
  for (const std::string& resource : GameLevelResources()) {
    LevelReport r = CheckLevel(resource, common.contentDir);
    if (r.ok()) {
      std::printf("ok    %-20s %d enem%s\n", resource.c_str(), r.enemies, r.enemies == 1 ? "y" : "ies");
    } else {
      ++bad;
      for (const std::string& f : r.faults) std::printf("FAULT %-20s %s\n", resource.c_str(), f.c_str());
    }
  }
  std::printf("%d of %zu levels sound\n", static_cast<int>(GameLevelResources().size()) - bad,
              GameLevelResources().size());
  return bad ? 1 : 0;
}

static app::VerbRegistration levels({"levels", "checks every level file: it loads, its enemies stand, its spawn is on a floor",
                                     "[--content-dir DIR]", Levels});
