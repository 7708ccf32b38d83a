// tetherline: the game and its tools, one verb each.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/cli.h"
#include "app/verbs.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "game/sim/sim_driver.h"

namespace app {
// Keeps the list of verbs and runs the one named on the command line. The verb files add
// themselves through static registration objects, so the list is filled before main starts; being
// a local static, it is constructed on first use, whichever file's initialiser runs first. main
// looks the verb up by name, answers `--help` for it, or else calls its function and turns a
// thrown exception into a message and an exit code.
std::vector<Verb>& Verbs() {
  static std::vector<Verb> verbs;
  return verbs;
}
}  // namespace app

static void PrintHelp(FILE* out) {
  std::fprintf(out,
               "usage: tetherline VERB [options]\n\n"
               "A one-finger web-swinging action game.\n\nverbs:\n");
  // Sorts a copy, because registration order depends on how the files were linked and the shared
  // list should stay as it is.
  auto verbs = app::Verbs();
  std::sort(verbs.begin(), verbs.end(), [](auto& a, auto& b) { return a.name < b.name; });
  for (auto& v : verbs) std::fprintf(out, "  %-8s %s\n", v.name.c_str(), v.summary.c_str());
  std::fprintf(out,
               "\noptions every verb takes:\n"
               "  --data-dir DIR     where the preference store lives (default: $XDG_DATA_HOME/tetherline)\n"
               "  --content-dir DIR  the content folder (default: the build's content/)\n"
               "  --seed N           seed of the run's random source (default 1)\n"
               "  --services FILE    settings of the outside-service stand-ins (default: services.json in the content folder)\n"
               "  --ads-profile NAME how the ad SDK stand-ins behave: normal, no-fill, slow, never-answers,\n"
               "                     throws-on-show, fails-to-show (default: the settings file's)\n"
               "\n`tetherline VERB --help` shows a verb's own options.\n");
}

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    PrintHelp(stdout);
    // Running with no verb prints the same text but counts as a usage error; asking for help is a
    // success.
    return argc < 2 ? 2 : 0;
  }
  for (auto& v : app::Verbs()) {
    if (v.name != argv[1]) continue;
    // Looks through all the arguments before the verb runs, so `--help` wins wherever it stands
    // and nothing is opened or written.
    for (int i = 2; i < argc; ++i) {
      if (!std::strcmp(argv[i], "--help")) {
        std::printf("usage: tetherline %s %s\n%s\n", v.name.c_str(), v.usage.c_str(), v.summary.c_str());
        return 0;
      }
    }
    try {
      // Shifted by one so that the verb's name becomes argv[0]; the verbs start reading at index
      // 1.
      return v.run(argc - 1, argv + 1);
    } catch (const app::UsageError& e) {
      std::fprintf(stderr, "tetherline %s: %s\nusage: tetherline %s %s\n", v.name.c_str(), e.what(), v.name.c_str(),
                   v.usage.c_str());
      return 2;
    } catch (const engine::ContentError& e) {  // a bad file or folder: its message names it
      std::fprintf(stderr, "tetherline %s: %s\n", v.name.c_str(), e.what());
      return 2;
    } catch (const SimInputError& e) {
      std::fprintf(stderr, "tetherline %s: %s\n", v.name.c_str(), e.what());
      return 2;
    } catch (const engine::PrefsError& e) {
      std::fprintf(stderr, "tetherline %s: %s\n", v.name.c_str(), e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tetherline %s: %s\n", v.name.c_str(), e.what());
      // Anything not recognised as bad input, such as a failed system call, returns 1 so that
      // scripts can tell the two apart.
      return 1;
    }
  }
  // Reached only when no name matched, as every path through a matching verb returns.
  std::fprintf(stderr, "tetherline: unknown verb '%s'\n\n", argv[1]);
  PrintHelp(stderr);
  return 2;
}
