// The layering rule, checked over the sources: no folder includes a higher
// layer, and the game reaches the ad layer only through its facade.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_tetherline.h"

namespace {
const std::filesystem::path kRoot = std::filesystem::path(TETHERLINE_CONTENT_DIR).parent_path();

TetherlineRun CheckLayers(const std::filesystem::path& tree) {
  std::string cmd = (kRoot / "scripts/check_layers").string();
  cmd += "' '";
  cmd += tree.string();
  return RunCommand("'" + cmd + "'");
}
}  // namespace

TEST(Layers, NoFolderIncludesAHigherLayer) {
  TetherlineRun run = CheckLayers(kRoot);
  EXPECT_EQ(run.exit, 0) << run.output;
}

TEST(Layers, TheCheckNamesEveryBrokenRuleAndAllowsTheAdsFacade) {
  TetherlineRun run = CheckLayers(kRoot / "tests/tools/fixtures/layers_bad");
  EXPECT_EQ(run.exit, 1);
  for (const char* line : {"engine/bad.h:2:", "services/bad.cpp:1:", "mediation/bad.cpp:1:", "game/bad.cpp:2:"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << " in:\n" << run.output;
  }
  EXPECT_EQ(run.output.find("custom_ads_script.h\" <-"), std::string::npos) << "the facade is allowed";
}
