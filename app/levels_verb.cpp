// `tetherline levels`: checks every level the game loads, one level per
// worker thread. Each level is judged in runtimes of its own, so the verdicts
// do not depend on the number of workers; they are printed in level order.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/cli.h"
#include "app/verbs.h"
#include "game/level/level_check.h"
#include "game/level/level_solver.h"

namespace {

struct Verdict {
  std::string text;  // the lines printed for the level
  bool sound = false;
  double seconds = 0;
};

// The level's name in a column of 20, as the verdict lines print it.
std::string Column(const std::string& resource) {
  return resource + std::string(resource.size() < 20 ? 20 - resource.size() : 0, ' ');
}

std::string Enemies(int n) { return std::to_string(n) + (n == 1 ? " enemy" : " enemies"); }

// "; holds crate x2, door", or nothing for a level without furniture.
std::string Holds(const std::map<std::string, int>& objects) {
  std::string out;
  for (const auto& [kind, n] : objects) {
    out += (out.empty() ? "; holds " : ", ") + kind + (n > 1 ? " x" + std::to_string(n) : "");
  }
  return out;
}

// Writes the winning shots as "<dir>/<level name>.json", an input script for sim and shot.
void WriteScript(const std::filesystem::path& dir, const std::string& resource, const std::vector<SolverShot>& shots) {
  std::filesystem::path file = dir / (std::filesystem::path(resource).filename().string() + ".json");
  std::ofstream out(file);
  out << ShotsScript(shots);
  if (!out) throw std::runtime_error("cannot write the input script " + file.string());
}

Verdict Judge(const std::string& resource, const std::filesystem::path& contentDir, bool solve,
              const std::filesystem::path& scripts) {
  auto began = std::chrono::steady_clock::now();
  Verdict v;
  LevelReport r = CheckLevel(resource, contentDir);
  if (r.ok() && solve) {
    SolverOptions so;
    so.contentDir = contentDir;
    SolveResult s = SolveLevel(resource, so);
    if (s.won) {
      if (!scripts.empty()) WriteScript(scripts, resource, s.shots);
      std::string angles;
      for (const SolverShot& shot : s.shots) angles.append(" ").append(std::to_string(static_cast<int>(shot.angle)));
      v.text = "ok    " + Column(resource) + " " + Enemies(r.enemies) + ", won in " + std::to_string(s.shots.size()) +
               (s.shots.size() == 1 ? " shot" : " shots") + " (angles" + angles + ")" + Holds(r.objects) + "\n";
    } else {
      r.faults.push_back("the solver found no win: " + std::to_string(s.kills) + " of " + std::to_string(r.enemies) +
                         " enemies after " + std::to_string(s.shots.size()) + " shots");
    }
  }
  v.sound = r.ok();
  if (v.sound && v.text.empty()) v.text = "ok    " + Column(resource) + " " + Enemies(r.enemies) + Holds(r.objects) + "\n";
  for (const std::string& f : r.faults) v.text += "FAULT " + Column(resource) + " " + f + "\n";
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return v;
}

int Levels(int argc, char** argv) {
  app::ArgReader args(argc, argv, 1);
  bool solve = true;
  std::vector<std::string> only;
  std::filesystem::path scripts;
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  int jobs = static_cast<int>(cores);
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--no-solve") return solve = false, true;
    if (a == "--level") {
      only.push_back(r.value(a));
      if (only.back().empty()) throw app::UsageError("--level needs a resource path, e.g. \"Levels/Level 5\"");
      return true;
    }
    if (a == "--jobs") return jobs = static_cast<int>(r.integer(a, 1, 1024)), true;
    if (a == "--scripts") {
      scripts = r.value(a);
      std::error_code ec;
      if (!std::filesystem::is_directory(scripts, ec)) throw app::UsageError("--scripts needs an existing folder");
      return true;
    }
    return false;
  });
  const std::vector<std::string> resources = only.empty() ? GameLevelResources() : only;
  const size_t count = resources.size();
  jobs = std::min<int>(jobs, static_cast<int>(count));

  // Workers take the next level; the main thread prints verdicts in level
  // order as they come, and each level's completion on the error stream.
  std::vector<std::optional<Verdict>> verdicts(count);
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < jobs; ++w) {
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < count;) {
        Verdict v;
        try {
          v = Judge(resources[i], common.contentDir, solve, scripts);
        } catch (const std::exception& e) {
          v.text = "FAULT " + Column(resources[i]) + " " + e.what() + "\n";
        }
        std::lock_guard lock(mutex);
        verdicts[i] = std::move(v);
        finished.notify_one();
      }
    });
  }
  const bool terminal = isatty(STDERR_FILENO);
  int bad = 0;
  size_t printed = 0, done = 0;
  std::vector<bool> reported(count);
  std::unique_lock lock(mutex);
  while (printed < count) {
    finished.wait(lock, [&] {
      for (size_t i = 0; i < count; ++i) {
        if (verdicts[i] && !reported[i]) return true;
      }
      return false;
    });
    for (size_t i = 0; i < count; ++i) {
      if (!verdicts[i] || reported[i]) continue;
      reported[i] = true;
      ++done;
      std::fprintf(stderr, "%s[%zu/%zu] %s (%.1f s)%s", terminal ? "\r\033[K" : "", done, count, resources[i].c_str(),
                   verdicts[i]->seconds, terminal ? "" : "\n");
    }
    for (; printed < count && verdicts[printed]; ++printed) {
      if (terminal) std::fputs("\r\033[K", stderr);
      std::fputs(verdicts[printed]->text.c_str(), stdout);
      std::fflush(stdout);
      if (!verdicts[printed]->sound) ++bad;
    }
  }
  lock.unlock();
  for (auto& t : workers) t.join();
  if (terminal) std::fputs("\r\033[K", stderr);
  std::printf("%d of %zu levels sound%s\n", static_cast<int>(count) - bad, count, solve ? " and won by the solver" : "");
  return bad ? 2 : 0;  // a faulty level is a bad file
}

}  // namespace

static app::VerbRegistration levels({"levels",
                                     "checks every level: it loads, its enemies stand, its spawn is on a floor, "
                                     "nothing within reach sits under the HUD, a solver wins it; one level per core",
                                     "[--content-dir DIR] [--level RESOURCE]... [--no-solve] [--jobs N (default: the "
                                     "machine's cores)] [--scripts DIR (writes each win as an input script)]",
                                     Levels});
