// The solver plays levels headless with scripted shots until every enemy is down.
#include <gtest/gtest.h>

#include "game/level/level_solver.h"
#include "game/sim/sim_driver.h"

TEST(LevelSolver, WinsTheTutorialsWithOneAndTwoEnemies) {
  for (const char* level : {"Levels/Tutorial 1", "Levels/Tutorial 2"}) {
    SolveResult r = SolveLevel(level);
    EXPECT_TRUE(r.won) << level << ": " << r.kills << " kills after " << r.shots.size() << " shots";
    EXPECT_FALSE(r.shots.empty());
    // The shots it found replay to a win through the driver on their own.
    SimOptions o;
    o.start = true;
    o.until = SimOptions::Until::Won;
    if (std::string(level) == "Levels/Tutorial 2") o.setInts = {{"DisplayLevelNumber", 2}, {"TutorialShown", 1}};
    for (const SolverShot& s : r.shots) {
      float rad = s.angle * engine::kDeg2Rad;
      engine::Vector2 c{540, 1170}, end = c + engine::Vector2(std::cos(rad), std::sin(rad)) * 200;
      o.input.push_back({SimInputStep::Kind::Down, s.at, c});
      o.input.push_back({SimInputStep::Kind::Move, s.at + 1e-9, end});
      o.input.push_back({SimInputStep::Kind::Up, s.at + 0.1, end});
    }
    EXPECT_EQ(RunSim(o).result, "won") << level;
  }
}
