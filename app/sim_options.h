#pragma once
// The options of a scripted run, shared by `sim` and `shot --scene gameplay`:
// --fps, --set-int/--set-float/--set-string KEY=V, --input FILE, --start,
// --until, --trace.
#include <filesystem>
#include <string>

#include "app/cli.h"
#include "game/sim/sim_driver.h"

namespace app {

struct SimArgs {
  SimOptions options;
  std::filesystem::path inputFile;
  // Takes one option of a scripted run; false for any other.
  bool Parse(const std::string& a, ArgReader& r);
  // Fills in the common options and reads the input script (SimInputError).
  SimOptions Finish(const CommonOptions& common);
};

inline constexpr const char* kSimUsage =
    "[--fps N] [--set-int KEY=V]... [--set-float KEY=V]... [--set-string KEY=V]... [--input FILE] [--start] "
    "[--until won|lost|idle|frames:N|time:S] [--trace FILE]";

}  // namespace app
