#pragma once
// Proves a level winnable: a greedy search over web shots. The level is played
// once, headless, with the shots found so far; each candidate for the next
// shot plays on from there in a forked copy of that settled run, so no
// candidate replays the shots before it. At every step it keeps the shot that
// kills the most; when none kills, the shot that sets off a piece of level
// furniture (breaks a rock, opens a door); else the shot that takes the hero
// somewhere it has not stood yet. The copies are processes: the search gives
// the same shots whether they run one at a time or side by side.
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

// Places for candidate runs, shared by every process forked from the one that
// made them (a pipe holding a byte per free place); at most that many
// candidates run at once, across all the levels being solved.
class SolverSlots {
 public:
  explicit SolverSlots(int count);
  ~SolverSlots();
  SolverSlots(const SolverSlots&) = delete;
  SolverSlots& operator=(const SolverSlots&) = delete;
  // A free place, if one is there now (poll fd() to wait for one).
  bool TryTake();
  void Take();  // waits for one
  void Give();
  int fd() const { return read_; }

  // Holds a place while it lives: work of the caller's own counts against the places too.
  class Hold {
   public:
    explicit Hold(SolverSlots& slots) : slots_(slots) { slots_.Take(); }
    ~Hold() { slots_.Give(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    SolverSlots& slots_;
  };

 private:
  int read_ = -1, write_ = -1;
};

struct SolverOptions {
  std::filesystem::path contentDir;
  int maxShots = 16;
  int angleStep = 10;        // degrees between candidate shots
  double shotBudget = 8.0;   // real seconds a shot may take to play out
  // Candidates run at once: through `slots` when given (shared with other
  // solvers), else through places of this solve's own, `jobs` of them.
  int jobs = 1;
  SolverSlots* slots = nullptr;
};

// The shots as driver input: each an aim of the solver's drag and hold.
void AppendShots(std::vector<SimInputStep>& input, const std::vector<SolverShot>& shots);
// The same as an input script for `tetherline sim --input` (JSON text).
std::string ShotsScript(const std::vector<SolverShot>& shots);

// The stored progress that makes the gameplay scene load this level resource.
std::vector<std::pair<std::string, int>> ProgressFor(const std::string& resource);

SolveResult SolveLevel(const std::string& resource, const SolverOptions& options = {});
