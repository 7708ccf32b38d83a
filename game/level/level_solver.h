#pragma once
// Proves a level winnable: a greedy search over web shots, each candidate
// played out headless from the level's start with the shots found so far.
// At every step it keeps the shot that kills the most; when none kills, the
// shot that sets off a piece of level furniture (breaks a rock, opens a door);
// else the shot that takes the hero somewhere it has not stood yet.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/sim_driver.h"

struct SolverShot {
  double at;    // real seconds since the scene loaded
  float angle;  // degrees counter-clockwise from screen right
};

struct SolveResult {
  bool won = false;
  std::vector<SolverShot> shots;
  int kills = 0;
  int simulations = 0;
};

struct SolverOptions {
  std::filesystem::path contentDir;
  int maxShots = 16;
  int angleStep = 10;        // degrees between candidate shots
  double shotBudget = 8.0;   // real seconds a shot may take to play out
};

// The shots as driver input: each an aim of the solver's drag and hold.
void AppendShots(std::vector<SimInputStep>& input, const std::vector<SolverShot>& shots);
// The same as an input script for `tetherline sim --input` (JSON text).
std::string ShotsScript(const std::vector<SolverShot>& shots);

// The stored progress that makes the gameplay scene load this level resource.
std::vector<std::pair<std::string, int>> ProgressFor(const std::string& resource);

SolveResult SolveLevel(const std::string& resource, const SolverOptions& options = {});
