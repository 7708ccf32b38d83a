// The solver plays levels headless with scripted shots until every enemy is down.
#include <gtest/gtest.h>

#include <string>

#include "game/level/level_solver.h"
#include "game/sim/sim_driver.h"

TEST(LevelSolver, WinsTheTutorialsWithOneAndTwoEnemies) {
  SolverOptions two;
  two.jobs = 2;  // candidates side by side find what one at a time finds
  for (const char* level : {"Levels/Tutorial 1", "Levels/Tutorial 2"}) {
    SolveResult r = SolveLevel(level, two);
    EXPECT_TRUE(r.won) << level << ": " << r.kills << " kills after " << r.shots.size() << " shots";
    EXPECT_FALSE(r.shots.empty());
    if (std::string(level) == "Levels/Tutorial 2") {
      ASSERT_EQ(r.shots.size(), 2u);  // as `tetherline levels --jobs 1` reports it
      EXPECT_EQ(r.shots[0].angle, 0);
      EXPECT_EQ(r.shots[1].angle, 100);
    }
    // The shots it found replay to a win through the driver on their own.
    SimOptions o;
    o.start = true;
    o.until = SimOptions::Until::Won;
    o.setInts = ProgressFor(level);
    AppendShots(o.input, r.shots);
    EXPECT_EQ(RunSim(o).result, "won") << level;
  }
}
