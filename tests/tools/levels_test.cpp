// Every level shipped in content/ passes the level check.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "game/level/level_check.h"
#include "tests/support/files.h"
#include "tests/support/run_tetherline.h"

// The exact count keeps a missing level, or an empty list, from passing unnoticed. ADD_FAILURE
// does not stop the loop, so one run lists the faults of every level.
TEST(ShippedLevels, EveryLevelIsSound) {
  auto resources = GameLevelResources();
  ASSERT_EQ(resources.size(), 31u);
  for (const std::string& r : resources) {
    LevelReport report = CheckLevel(r);
    for (const std::string& f : report.faults) ADD_FAILURE() << r << ": " << f;
  }
}

// Writes one faulty level at a time into a temporary copy of the content and checks both the
// number of faults and their text. Each ofstream is a temporary, closed at the end of its
// statement, so the file is complete before CheckLevel reads it.
TEST(LevelCheck, FindsWhatIsWrongWithABadLevel) {
  TempDir tmp("levels");
  std::filesystem::path dir = tmp.path();
  // Everything but the levels comes from the shipped content (templates name clips, sounds, profiles; the camera).
  CopyShippedContent(dir, {"Levels"});
  // The copy left this folder out, and an ofstream does not create missing folders.
  std::filesystem::create_directories(dir / "Levels");
  // An enemy in mid-air, a spawn point over nothing, the camera limits upside down.
  std::ofstream(dir / "Levels" / "Floating.json") << R"({
    "name": "Floating",
    "components": [{"type": "LevelInfo", "playerSpawnPoint": "Spawn", "anchorBottomCamera": "Bottom",
                    "anchorMinCamera": "Min", "anchorTopCamera": "Bottom", "enemies": ["Enemy 1"]}],
    "children": [
      {"name": "Spawn", "position": [0, 5, 0]}, {"name": "Bottom"}, {"name": "Min", "position": [0, 3, 0]},
      {"template": "Templates/Enemy", "name": "Enemy 1", "position": [0, 10, 0]}
    ]})";
  // The lowest camera anchor is "Min" at height 3 while the top one is "Bottom" at 0, so the
  // limits are reversed. That fault stands alone although the enemy and the spawn point are wrong
  // too.
  LevelReport r = CheckLevel("Levels/Floating", dir);
  ASSERT_EQ(r.faults.size(), 1u) << "camera limits are checked before anything runs";
  EXPECT_NE(r.faults[0].find("anchorMinCamera lies above"), std::string::npos);

  // The same level with the two anchors exchanged: the limits now run from 0 to 3, and the check
  // goes on to the enemy and the spawn point.
  std::ofstream(dir / "Levels" / "Floating.json") << R"({
    "name": "Floating",
    "components": [{"type": "LevelInfo", "playerSpawnPoint": "Spawn", "anchorBottomCamera": "Bottom",
                    "anchorMinCamera": "Bottom", "anchorTopCamera": "Min", "enemies": ["Enemy 1"]}],
    "children": [
      {"name": "Spawn", "position": [0, 5, 0]}, {"name": "Bottom"}, {"name": "Min", "position": [0, 3, 0]},
      {"template": "Templates/Enemy", "name": "Enemy 1", "position": [0, 10, 0]}
    ]})";
  r = CheckLevel("Levels/Floating", dir);
  // The enemy gives two faults, one for its height (feet at 10, top at 12.00) and one more of its
  // own, and the spawn point gives the third. The count is asserted first because the lines below
  // index into the list.
  ASSERT_EQ(r.faults.size(), 3u);
  // With the camera no higher than 3, an enemy up at 10 would stand under the HUD.
  EXPECT_NE(r.faults[0].find("enemy 'Enemy 1' reaches 12.00, under the HUD"), std::string::npos) << r.faults[0];
  EXPECT_NE(r.faults[1].find("enemy 'Enemy 1'"), std::string::npos) << r.faults[1];
  EXPECT_NE(r.faults[2].find("spawn point"), std::string::npos) << r.faults[2];

  std::ofstream(dir / "Levels" / "Empty.json") << R"({"name": "Empty", "components": [{"type": "LevelInfo", "enemies": []}]})";
  r = CheckLevel("Levels/Empty", dir);
  // at() throws when there is no fault at all, which fails the test where a plain index would be
  // undefined behaviour.
  EXPECT_NE(r.faults.at(0).find("cannot be won"), std::string::npos);

  // A rock ledge is an enemy's ground, a crate is not; the report names the furniture.
  std::ofstream(dir / "Levels" / "Perches.json") << R"({
    "name": "Perches",
    "components": [{"type": "LevelInfo", "playerSpawnPoint": "Spawn", "anchorBottomCamera": "Bottom",
                    "anchorMinCamera": "Bottom", "anchorTopCamera": "Bottom", "enemies": ["On Rock", "On Crate"]}],
    "children": [
      {"name": "Spawn"}, {"name": "Bottom"},
      {"template": "Templates/Walls/Floor", "name": "Floor", "position": [0, -0.5, 0], "scale": [12, 1, 1]},
      {"template": "Templates/Rock Ledge", "name": "Ledge", "position": [-3, 3, 0]},
      {"template": "Templates/Crate", "name": "Crate", "position": [3, 0, 0]},
      {"template": "Templates/Enemy", "name": "On Rock", "position": [-3, 3.25, 0]},
      {"template": "Templates/Enemy", "name": "On Crate", "position": [3, 0.8, 0]}
    ]})";
  r = CheckLevel("Levels/Perches", dir);
  ASSERT_EQ(r.faults.size(), 1u) << (r.faults.empty() ? "" : r.faults[0]);
  EXPECT_NE(r.faults[0].find("enemy 'On Crate'"), std::string::npos) << r.faults[0];
  // The whole map is compared, so it also shows that the floor and the enemies are not counted as
  // furniture.
  EXPECT_EQ(r.objects, (std::map<std::string, int>{{"crate", 1}, {"rock group", 1}}));

  // The menu's title lies 5 to 7 units below the camera: hero and enemy on a floor down there stand under it.
  std::ofstream(dir / "Levels" / "Low.json") << R"({
    "name": "Low",
    "components": [{"type": "LevelInfo", "playerSpawnPoint": "Spawn", "anchorBottomCamera": "Bottom",
                    "anchorMinCamera": "Bottom", "anchorTopCamera": "Bottom", "enemies": ["Enemy"]}],
    "children": [
      {"name": "Spawn", "position": [-3, -6.5, 0]}, {"name": "Bottom"},
      {"template": "Templates/Walls/Floor", "name": "Floor", "position": [0, -7, 0], "scale": [12, 1, 1]},
      {"template": "Templates/Enemy", "name": "Enemy", "position": [3, -6.5, 0]}
    ]})";
  r = CheckLevel("Levels/Low", dir);
  // All three camera anchors are "Bottom" at height 0, which puts the title between -7 and -5. The
  // hero stands from -6.50 to -4.70 and so overlaps it by 1.5 units; the enemy, at the same
  // height, is the second fault.
  ASSERT_EQ(r.faults.size(), 2u) << (r.faults.empty() ? "" : r.faults[0]);
  EXPECT_NE(r.faults[0].find("the hero (-6.50 to -4.70) stands under the menu's title"), std::string::npos) << r.faults[0];
  EXPECT_NE(r.faults[1].find("enemy 'Enemy'"), std::string::npos) << r.faults[1];
}

// The levels verb as a user runs it: a faulty level is reported and the run goes on.
TEST(LevelsVerb, ReportsEachFaultyLevelAndGoesOn) {
  namespace fs = std::filesystem;
  TempDir tmp("levels-verb");
  fs::path dir = tmp / "content";
  CopyShippedContent(dir);
  // 1e400 is beyond the range of a double, so the file is refused while it is being parsed, before
  // any level is built.
  std::ofstream(dir / "Levels" / "Level 3.json") << R"({"name": "Level 3", "position": [1e400, 0, 0]})";
  // This one parses, but its child names the level itself as template, so expanding it would never
  // end.
  std::ofstream(dir / "Levels" / "Level 5.json") << R"({"name": "Level 5", "children": [{"template": "Levels/Level 5"}]})";
  TetherlineRun r = RunTetherline("levels --no-solve --content-dir '" + dir.string() + "'");
  EXPECT_EQ(r.exit, 2) << r.output;
  EXPECT_NE(r.output.find("FAULT Levels/Level 3"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Level 3.json: malformed JSON"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("FAULT Levels/Level 5"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("include themselves"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ok    Levels/Level 28"), std::string::npos) << r.output;
  // The two files overwritten above are the faulty ones, 31 - 2 = 29; the rest still get their
  // verdict.
  EXPECT_NE(r.output.find("29 of 31 levels sound"), std::string::npos) << r.output;
  // The quotes pass an empty argument, which is refused with a message and the same exit code 2 as
  // a run that found faults.
  TetherlineRun empty = RunTetherline("levels --no-solve --level ''");
  EXPECT_EQ(empty.exit, 2) << empty.output;
  EXPECT_NE(empty.output.find("--level needs a resource path"), std::string::npos) << empty.output;
}
