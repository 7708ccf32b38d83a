/*
 * Searches greedily for web shots that win a level. SolveLevel keeps one live Run holding the
 * shots picked so far; for the next shot, Candidates forks that run for the angles it tries, and
 * each copy plays its shot and sends an Outcome back through a pipe. The best outcome decides the
 * shot, which the live run then plays itself and compares with what the copy reported.
 * SolverSlots, a pipe with one byte per free place, limits how many runs play at once.
 */
#include "game/level/level_solver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/field_codec.h"
#include "engine/runtime.h"
#include "game/environment/roles.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalog.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/sim/sim_driver.h"

namespace {

// Drag and hold are the same for every shot, so a shot is told apart by its time and angle alone.
// AppendShots and ShotsScript must share these values, or a written script would not replay what
// the solver played.
constexpr double kDragPixels = 200;
constexpr double kHoldSeconds = 0.1;
constexpr double kSettle = 0.1;  // after the hero is idle, before the next press

}  // namespace

void AppendShots(std::vector<SimInputStep>& input, const std::vector<SolverShot>& shots) {
  for (const SolverShot& s : shots) AppendAim(input, s.at, s.angle, kDragPixels, kHoldSeconds);
}

std::string ShotsScript(const std::vector<SolverShot>& shots) {
  engine::Json script = engine::Json::array();
  for (const SolverShot& s : shots) {
    script.push_back({{"at", s.at}, {"aim", s.angle}, {"drag", kDragPixels}, {"hold", kHoldSeconds}});
  }
  return script.dump(1) + "\n";
}

// The tutorial prefix is tested first; any other name is taken to start with the level prefix,
// unchecked. The number after the prefix counts from 1: level 3 gives LevelNumber 2, and tutorial
// 2 reads entry 1 of the display table. A tail that is not a number, or a tutorial past the
// table's end, throws.
std::vector<std::pair<std::string, int>> ProgressFor(const std::string& resource) {
  const std::string& tutorial = LevelCatalog::TutorialLevelsPath;
  const std::string& level = LevelCatalog::LevelsPath;
  if (resource.rfind(tutorial, 0) == 0) {
    int k = std::stoi(resource.substr(tutorial.size()));
    int display = LevelCatalog::TutorialDisplayLevels.at(k - 1);
    return {{"DisplayLevelNumber", display}, {"TutorialShown", display - 1}, {"LevelNumber", 0}};
  }
  int n = std::stoi(resource.substr(level.size()));
  return {{"DisplayLevelNumber", 1000}, {"TutorialShown", 1000}, {"LevelNumber", n - 1}};
}

namespace {

// What a run of the level came to; plain data, sent through a pipe by a candidate.
struct Outcome {
  // Must stay free of pointers and owning members: it crosses from the child to the parent as raw
  // bytes.
  bool won = false, lost = false, idle = false;
  int kills = 0;
  int acted = 0;  // level furniture set off so far
  double idleAt = 0;
  engine::Vector3 heroAt;
};

// The level played with the shots found so far: one session that goes on shot by shot.
class Run {
 public:
  Run(const std::string& resource, const SolverOptions& so) : budget_(so.shotBudget), session_(Options(resource, so)) {}

  // Moves the time limit along with the shot: with a budget of 8 s, a shot at 3.1 s may play until
  // 11.1 s.
  void Add(const SolverShot& shot) {
    std::vector<SimInputStep> steps;
    AppendShots(steps, {shot});
    session_.Continue(steps);
    limit_ = shot.at + budget_;
  }

  // Plays on until the level ends, the hero has settled, or the last shot's time is up.
  Outcome Play() {
    while (session_.Step()) {
      auto gm = GameManager::Instance;
      if (gm && gm->outcome() != GameManager::Outcome::None) break;
      if (session_.runtime().time().unscaledTime > limit_) break;
    }
    Outcome out;
    auto gm = GameManager::Instance;
    // Without a game manager the outcome keeps its defaults, neither won nor idle, so the search
    // passes over such a candidate.
    if (!gm) return out;
    out.won = gm->outcome() == GameManager::Outcome::Won;
    out.lost = gm->outcome() == GameManager::Outcome::Lost;
    out.kills = gm->enemyDeathToll;
    if (auto level = gm->currentLevel) {
      std::vector<engine::Ref<ILevelObject>> objects;
      level->gameObject().GetComponentsInChildren(objects, true);
      // HasActed is a bool, so this counts the pieces set off since the level began, not those of
      // the last shot. The search compares it with the count before the shot.
      for (auto& o : objects) out.acted += o->HasActed();
    }
    out.idleAt = session_.runtime().time().unscaledTime;
    if (auto hero = gm->player) {
      out.idle = hero->State() == PlayerState::Idle;
      out.heroAt = hero->transform().position();
    }
    return out;
  }

 private:
  static SimOptions Options(const std::string& resource, const SolverOptions& so) {
    SimOptions o;
    o.contentDir = so.contentDir;
    o.setInts = ProgressFor(resource);
    o.start = true;
    o.until = SimOptions::Until::Idle;
    return o;
  }
  // limit_ starts as budget_, which therefore has to be declared first. It bounds the opening
  // play, before a shot is added.
  double budget_, limit_ = budget_;
  SimSession session_;
};

// A candidate's report: its outcome, or the fault that ended it.
struct Report {
  bool ok = false;
  Outcome outcome;
  char fault[480] = {};
};

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Plays each candidate shot on from `run` in a forked copy, as many at once
// as there are free slots. Results come back in candidate order; those after
// the first win are left unplayed (or stopped), as a search in order would.
class Candidates {
 public:
  Candidates(Run& run, SolverSlots& slots, const std::vector<SolverShot>& shots)
      : run_(run), slots_(slots), shots_(shots), results_(shots.size()) {}
  // Children are left here only when Play was cut short by an exception. They are killed and
  // reaped, and their places go back, since other solvers may be waiting on the same slots.
  ~Candidates() {
    for (Child& c : running_) {
      kill(c.pid, SIGKILL);
      close(c.fd);
      waitpid(c.pid, nullptr, 0);
      slots_.Give();
    }
  }

  // The outcomes up to and including the first win; the rest are empty.
  const std::vector<std::optional<Outcome>>& Play() {
    size_t next = 0;
    while (!Settled()) {
      std::vector<pollfd> fds;
      // Candidates start in order, and none past the earliest win known so far. While the result
      // is unsettled, a candidate is either running or waiting for a place, so poll has at least
      // one descriptor to wake it.
      bool wantSlot = next < shots_.size() && next <= firstWin_;
      if (wantSlot) fds.push_back({slots_.fd(), POLLIN, 0});
      for (const Child& c : running_) fds.push_back({c.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        Fail("poll");
      }
      // Runs backwards because Collect erases from running_: the lower indexes still match their
      // entries in fds. The slot's entry, when present, comes first and shifts the children by
      // one.
      for (size_t i = running_.size(); i-- > 0;) {
        if (fds[i + (wantSlot ? 1 : 0)].revents) Collect(i);
      }
      // firstWin_ is tested again because a report just collected may have lowered it. TryTake can
      // still fail when another process took the byte after poll saw it; the loop then waits
      // again. Starting comes after collecting, so that running_ and fds stay aligned.
      if (wantSlot && fds[0].revents && next <= firstWin_ && slots_.TryTake()) Start(next++);
    }
    for (size_t i = running_.size(); i-- > 0;) Stop(i);  // past the first win
    return results_;
  }

 private:
  struct Child {
    size_t index;
    pid_t pid;
    int fd;
  };

  // A win alone is not enough: if candidate 5 has won while 3 is still running, 3 may win too and
  // would come first. So all results from 0 to the earliest win must be in, or all of them when
  // nobody has won.
  bool Settled() const {
    size_t end = firstWin_ < results_.size() ? firstWin_ + 1 : results_.size();
    for (size_t i = 0; i < end; ++i) {
      if (!results_[i]) return false;
    }
    return true;
  }

  // The caller has already taken a place for this child. A failure here gives it back before
  // throwing, as the child never enters running_ and nothing else would return it.
  void Start(size_t index) {
    int p[2];
    if (pipe(p) != 0) {
      slots_.Give();
      Fail("pipe");
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    pid_t pid = fork();
    if (pid < 0) {
      close(p[0]);
      close(p[1]);
      slots_.Give();
      Fail("fork");
    }
    if (pid == 0) {
      close(p[0]);
      Report r;
      try {
        // Changes only the child's copy of the run; the parent's stays settled where it was, ready
        // for the next fork.
        run_.Add(shots_[index]);
        r.outcome = run_.Play();
        r.ok = true;
      } catch (const std::exception& e) {
        std::snprintf(r.fault, sizeof r.fault, "%s", e.what());
      } catch (...) {
        std::snprintf(r.fault, sizeof r.fault, "an unknown fault");
      }
      const char* at = reinterpret_cast<const char*>(&r);
      for (size_t left = sizeof r; left > 0;) {
        ssize_t n = write(p[1], at, left);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) at += n, left -= static_cast<size_t>(n);
      }
      _exit(0);  // no destructors, no exit handlers: the parent owns all that
    }
    // Closed before another fork, so that no later child inherits the write end. The parent's read
    // can then reach end of file if this child dies without reporting.
    close(p[1]);
    running_.push_back({index, pid, p[0]});
  }

  void Collect(size_t i) {
    Child c = running_[i];
    // Taken off the list before anything can throw, or the destructor would reap the child and
    // return its place a second time.
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    Report r;
    char* at = reinterpret_cast<char*>(&r);
    size_t got = 0;
    while (got < sizeof r) {
      ssize_t n = read(c.fd, at + got, sizeof r - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    close(c.fd);
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Given back only after the child is reaped, so a finished child is gone before another takes
    // its place.
    slots_.Give();
    // A short read means the child died before it had written everything. Its bytes are not used;
    // the signal that ended it, if there was one, goes into the message.
    if (got != sizeof r) {
      throw std::runtime_error("the run of a candidate shot ended without a report" +
                               (WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : std::string()));
    }
    if (!r.ok) throw std::runtime_error(r.fault);
    results_[c.index] = r.outcome;
    if (r.outcome.won) firstWin_ = std::min(firstWin_, c.index);
  }

  void Stop(size_t i) {
    Child c = running_[i];
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    kill(c.pid, SIGKILL);
    close(c.fd);
    while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    slots_.Give();
  }

  Run& run_;
  SolverSlots& slots_;
  const std::vector<SolverShot>& shots_;
  std::vector<std::optional<Outcome>> results_;
  std::vector<Child> running_;
  // The largest value stands for no win yet, so the comparisons with it let every candidate
  // through.
  size_t firstWin_ = std::numeric_limits<size_t>::max();
};

}  // namespace

// Makes at least one place, even for a count of zero or less, as otherwise Take would wait
// forever. Forked children inherit both pipe ends and so share the same places.
SolverSlots::SolverSlots(int count) {
  int p[2];
  if (pipe(p) != 0) Fail("pipe");
  read_ = p[0];
  write_ = p[1];
  // When one byte wakes two waiting processes, the slower one's read must fail at once instead of
  // blocking.
  fcntl(read_, F_SETFL, fcntl(read_, F_GETFL) | O_NONBLOCK);  // several processes poll it
  for (int i = 0; i < std::max(1, count); ++i) Give();
}

SolverSlots::~SolverSlots() {
  close(read_);
  close(write_);
}

bool SolverSlots::TryTake() {
  char b;
  return read(read_, &b, 1) == 1;
}

// Being woken does not promise a place, since another process may get there first, so it tries
// again after each wait.
void SolverSlots::Take() {
  while (!TryTake()) {
    pollfd p{read_, POLLIN, 0};
    if (poll(&p, 1, -1) < 0 && errno != EINTR) Fail("poll");
  }
}

void SolverSlots::Give() {
  char b = 1;
  while (write(write_, &b, 1) < 0 && errno == EINTR) {
  }
}

SolveResult SolveLevel(const std::string& resource, const SolverOptions& so) {
  std::optional<SolverSlots> own;
  // Places of its own are made only when the caller shares none, and they last until the solve
  // returns.
  SolverSlots& slots = so.slots ? *so.slots : own.emplace(so.jobs);
  SolveResult result;
  std::optional<Run> line;
  Outcome now;
  {
    // The live run takes a place only while it plays. Holding it during the candidates' turn
    // would, with a single place, leave them waiting forever.
    SolverSlots::Hold hold(slots);
    line.emplace(resource, so);
    now = line->Play();
  }
  Run& run = *line;
  // Counts the opening play and each candidate read below, but not the live run's replay of a
  // picked shot.
  result.simulations = 1;
  std::vector<engine::Vector3> visited{now.heroAt};
  while (static_cast<int>(result.shots.size()) < so.maxShots) {
    double at = now.idleAt + kSettle;
    std::vector<SolverShot> candidates;
    // A step of 10 gives 36 candidates, from 0 to 350 degrees. The step must be above zero for the
    // loop to end.
    for (int a = 0; a < 360; a += so.angleStep) candidates.push_back({at, static_cast<float>(a)});
    Candidates trials(run, slots, candidates);
    const std::vector<std::optional<Outcome>>& outcomes = trials.Play();
    // Minus one means none found, because 0 is a valid angle. The strict comparisons below keep
    // the earlier candidate on a tie, so the choice does not depend on which copy finished first.
    int bestKill = -1, bestAct = -1, bestNovel = -1;
    Outcome killOut, actOut, novelOut;
    float farthest = 0.5f;  // a move must take the hero somewhere new
    for (size_t i = 0; i < candidates.size() && outcomes[i]; ++i) {
      const Outcome& o = *outcomes[i];
      int a = static_cast<int>(candidates[i].angle);
      ++result.simulations;
      // Returning at the first win leaves later results unread. Those depend on timing, so the
      // shots and the simulation count stay the same for any number of jobs.
      if (o.won) {
        result.won = true;
        result.shots.push_back(candidates[i]);
        result.kills = o.kills;
        return result;
      }
      // A lost level, or a hero still moving when time ran out, gives no settled state to shoot
      // from next.
      if (o.lost || !o.idle) continue;
      if (o.kills > now.kills && (bestKill < 0 || o.kills > killOut.kills)) {
        bestKill = a;
        killOut = o;
      }
      if (o.acted > now.acted && (bestAct < 0 || o.acted > actOut.acted)) {
        bestAct = a;
        actOut = o;
      }
      // Novelty is the distance to the nearest place already visited. With stops at x = 0 and x =
      // 4, landing at 3 scores 1 and landing at 6 scores 2, so 6 is chosen; 0.5 or less counts as
      // no move.
      float novelty = std::numeric_limits<float>::max();
      for (const engine::Vector3& v : visited) novelty = std::min(novelty, (o.heroAt - v).magnitude());
      if (novelty > farthest) {
        farthest = novelty;
        bestNovel = a;
        novelOut = o;
      }
    }
    int pick = bestKill >= 0 ? bestKill : bestAct >= 0 ? bestAct : bestNovel;
    if (pick < 0) break;  // nowhere left to go
    result.shots.push_back({at, static_cast<float>(pick)});
    run.Add(result.shots.back());
    Outcome picked = bestKill >= 0 ? killOut : bestAct >= 0 ? actOut : novelOut;
    {
      SolverSlots::Hold hold(slots);
      now = run.Play();  // the run goes on with the shot it picked, as its candidate did
    }
    // Compared exactly, without a tolerance: both runs went on from the same state with the same
    // shot. A difference would mean that the next candidates start from a state the search did not
    // choose.
    if (now.kills != picked.kills || now.acted != picked.acted || now.idleAt != picked.idleAt ||
        !(now.heroAt == picked.heroAt)) {
      throw std::runtime_error("the level played differently from its copy with the same shots");
    }
    visited.push_back(now.heroAt);
  }
  result.kills = now.kills;
  return result;
}
