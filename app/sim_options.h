#pragma once
// The options of a scripted run, shared by `sim` and `shot --scene gameplay`:
// --fps, --set-int/--set-float/--set-string KEY=V, --input FILE, --start,
// --until, --trace.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/cli.h"
#include "game/sim/sim_driver.h"

namespace engine {
class PrefsStore;
}

namespace app {

// --set-int/--set-float/--set-string KEY=V: preferences set before the scene
// loads (so a designer can open any level), and --fps-overlay (the frame-rate
// read-outs' setting on); shared by `sim`, `shot` and `play`.
struct PrefArgs {
  std::vector<std::pair<std::string, int>> ints;
  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::pair<std::string, std::string>> strings;
  // Takes one --set-* option; false for any other.
  bool Parse(const std::string& a, ArgReader& r);
  // Writes them into the store, in the order given.
  void Apply(engine::PrefsStore& store) const;
};

inline constexpr const char* kPrefUsage = "[--set-int KEY=V]... [--set-float KEY=V]... [--set-string KEY=V]... [--fps-overlay]";

// --reset-consent, and for a headless run --consent ANSWER: shared by `sim`,
// `shot` and `play`.
struct ConsentArgs {
  bool reset = false;
  std::string answer;  // empty: the services settings'
  bool Parse(const std::string& a, ArgReader& r);
  // The answer into the settings the services start with.
  void Apply(services::ServicesSettings& settings) const;
};

struct SimArgs {
  SimOptions options;
  PrefArgs prefs;
  ConsentArgs consent;
  std::filesystem::path inputFile;
  // Takes one option of a scripted run; false for any other.
  bool Parse(const std::string& a, ArgReader& r);
  // Fills in the common options and reads the input script (SimInputError).
  SimOptions Finish(const CommonOptions& common);
};

inline constexpr const char* kSimUsage =
    "[--fps N] [--set-int KEY=V]... [--set-float KEY=V]... [--set-string KEY=V]... [--fps-overlay] [--input FILE] [--start] "
    "[--until won|lost|idle|frames:N|time:S] [--trace FILE] [--startup] [--consent accept|reject|never|purposes:STRING] "
    "[--reset-consent]";

}  // namespace app
