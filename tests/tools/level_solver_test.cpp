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
    o.setInts = ProgressFor(level);
    AppendShots(o.input, r.shots);
    EXPECT_EQ(RunSim(o).result, "won") << level;
  }
}
