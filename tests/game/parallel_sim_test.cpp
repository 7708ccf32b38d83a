// Every game runs in its own runtime: sessions on several threads at once
// play exactly as they do one after the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "game/level/level_solver.h"
#include "game/sim/sim_driver.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {
struct Game {
  SimOptions options;
  std::string Play(const fs::path& trace) const {
    SimOptions o = options;
    o.trace = trace;
    std::string summary;
    {
      SimSession session(o);
      while (session.Step()) {
      }
      summary = session.Result().SummaryLine();
    }  // the trace file is complete once the session ends
    return summary + "\n" + ReadFile(trace);
  }
};

Game MakeGame(const std::string& level, uint64_t seed, int frames, const std::vector<SolverShot>& shots) {
  Game g;
  g.options.seed = seed;
  g.options.setInts = ProgressFor(level);
  g.options.start = true;
  g.options.until = SimOptions::Until::Frames;
  g.options.untilValue = frames;
  AppendShots(g.options.input, shots);
  return g;
}
}  // namespace

TEST(ParallelSims, SessionsOnThreadsAtOnceGiveTheTracesTheyGiveOneAfterTheOther) {
  TempDir dir("parallel");
  // Two different games, the first of them twice.
  const std::vector<Game> games = {
      MakeGame("Levels/Level 26", 3, 420, {{1.0, 90}, {4.0, 0}}),
      MakeGame("Levels/Tutorial 2", 11, 360, {{1.0, 0}, {3.5, 100}}),
      MakeGame("Levels/Level 26", 3, 420, {{1.0, 90}, {4.0, 0}}),
  };
  std::vector<std::string> serial;
  for (size_t i = 0; i < games.size(); ++i) serial.push_back(games[i].Play(dir / ("serial-" + std::to_string(i))));

  std::vector<std::string> parallel(games.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < games.size(); ++i) {
    threads.emplace_back([&, i] { parallel[i] = games[i].Play(dir / ("parallel-" + std::to_string(i))); });
  }
  for (auto& t : threads) t.join();

  for (size_t i = 0; i < games.size(); ++i) EXPECT_EQ(parallel[i], serial[i]) << "game " << i;
  // They were real, distinct games: shots fired, an enemy down on Level 26.
  EXPECT_NE(serial[0].find("\"enemy_death\""), std::string::npos);
  EXPECT_NE(serial[1].find("\"web_shot\""), std::string::npos);
  EXPECT_NE(serial[0], serial[1]);
  EXPECT_EQ(serial[0], serial[2]);
}
