// `tetherline levels` as a developer runs it: any number of workers, the
// same verdicts in level order, progress while it works.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/level/level_check.h"
#include "tests/support/run_tetherline.h"

namespace {
struct LevelsRun {
  int exit = -1;
  std::vector<std::string> verdicts;  // the report, in order
  std::vector<std::string> progress;  // "[k/n] ..." lines
};

// Splits the output by first character: a line starting with '[' is progress, any other, even a
// blank one, counts as a verdict. Verdicts can then be compared between runs while progress order
// varies.
LevelsRun Levels(const std::string& args) {
  TetherlineRun r = RunTetherline("levels " + args);
  LevelsRun out;
  out.exit = r.exit;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) (line.rfind('[', 0) == 0 ? out.progress : out.verdicts).push_back(line);
  return out;
}
}  // namespace

TEST(LevelsVerb, AnyNumberOfWorkersGivesTheSameVerdictsInLevelOrder) {
  LevelsRun one = Levels("--no-solve --jobs 1");
  LevelsRun many = Levels("--no-solve --jobs 5");
  ASSERT_EQ(one.exit, 0);
  EXPECT_EQ(many.exit, 0);
  EXPECT_EQ(many.verdicts, one.verdicts);
  std::vector<std::string> resources = GameLevelResources();
  // One verdict per level plus the closing summary; the loop below indexes by resource, so a wrong
  // count must stop the test here.
  ASSERT_EQ(one.verdicts.size(), resources.size() + 1);
  for (size_t i = 0; i < resources.size(); ++i) {
    // rfind at position 0 is a prefix test. The trailing space keeps "Levels/Level 1" from
    // matching a line for "Levels/Level 10".
    EXPECT_EQ(one.verdicts[i].rfind("ok    " + resources[i] + " ", 0), 0u) << one.verdicts[i];
  }
  // The total is a literal here and in the progress check below, so both change when a level is
  // added or removed.
  EXPECT_EQ(one.verdicts.back(), "31 of 31 levels sound");
  // One progress line per level, whatever order they finish in.
  EXPECT_EQ(many.progress.size(), resources.size());
  EXPECT_EQ(many.progress.back().rfind("[31/31] ", 0), 0u) << many.progress.back();
}

TEST(LevelsVerb, SolvesTheLevelsItIsGivenInTheirOrder) {
  LevelsRun r = Levels("--jobs 2 --level 'Levels/Level 1' --level 'Levels/Tutorial 1'");
  ASSERT_EQ(r.exit, 0);
  ASSERT_EQ(r.verdicts.size(), 3u);
  // Names are padded so the details line up: 14 characters plus 7 spaces here, 17 plus 4 below.
  EXPECT_EQ(r.verdicts[0], "ok    Levels/Level 1       1 enemy, won in 1 shot (angles 0)");
  EXPECT_EQ(r.verdicts[1], "ok    Levels/Tutorial 1    1 enemy, won in 1 shot (angles 0)");
  EXPECT_EQ(r.verdicts[2], "2 of 2 levels sound and won by the solver");

  LevelsRun missing = Levels("--no-solve --level 'Levels/Level 99'");
  EXPECT_EQ(missing.exit, 2);
  ASSERT_FALSE(missing.verdicts.empty());
  EXPECT_EQ(missing.verdicts[0].rfind("FAULT Levels/Level 99", 0), 0u) << missing.verdicts[0];
  // Zero and a non-number are both refused with the exit code an unknown level gives.
  EXPECT_EQ(Levels("--jobs 0").exit, 2);
  EXPECT_EQ(Levels("--jobs many").exit, 2);
}
