// `tetherline levels`: checks every level the game loads, one level per
// worker process. Each level is judged in runtimes of its own, so the verdicts
// do not depend on the number of workers; they are printed in level order.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <optional>
#include <string>
#include <system_error>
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
              const std::filesystem::path& scripts, SolverSlots& slots) {
  auto began = std::chrono::steady_clock::now();
  Verdict v;
  LevelReport r;
  {
    SolverSlots::Hold hold(slots);
    r = CheckLevel(resource, contentDir);
  }
  if (r.ok() && solve) {
    SolverOptions so;
    so.contentDir = contentDir;
    so.slots = &slots;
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

// A level judged in a forked process of its own, its verdict read back through a pipe.
struct Worker {
  size_t index;
  pid_t pid;
  int fd;
  std::string received;
};

Worker StartWorker(size_t index, const std::string& resource, const std::filesystem::path& contentDir, bool solve,
                   const std::filesystem::path& scripts, SolverSlots& slots) {
  int p[2];
  if (pipe(p) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    close(p[0]);
    Verdict v;
    try {
      v = Judge(resource, contentDir, solve, scripts, slots);
    } catch (const std::exception& e) {
      v.text = "FAULT " + Column(resource) + " " + e.what() + "\n";
    }
    std::string out(1, v.sound ? '1' : '0');
    out.append(reinterpret_cast<const char*>(&v.seconds), sizeof v.seconds).append(v.text);
    for (size_t sent = 0; sent < out.size();) {
      ssize_t n = write(p[1], out.data() + sent, out.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    _exit(0);  // no destructors, no exit handlers: the parent owns all that
  }
  close(p[1]);
  return {index, pid, p[0], {}};
}

// Reads what the worker has sent; its verdict once it is done, else nothing.
std::optional<Verdict> Receive(Worker& w, const std::string& resource) {
  char buffer[4096];
  ssize_t n = read(w.fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return std::nullopt;
  if (n > 0) {
    w.received.append(buffer, static_cast<size_t>(n));
    return std::nullopt;
  }
  close(w.fd);
  int status = 0;
  while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  Verdict v;
  constexpr size_t kHead = 1 + sizeof v.seconds;
  if (w.received.size() < kHead) {
    std::string why = WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : "";
    v.text = "FAULT " + Column(resource) + " the check of this level ended without a verdict" + why + "\n";
    return v;
  }
  v.sound = w.received[0] == '1';
  std::memcpy(&v.seconds, w.received.data() + 1, sizeof v.seconds);
  v.text = w.received.substr(kHead);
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

  // Each level is judged in a worker process of its own, all of them at once:
  // what they run (the check, the solver's line of play and its candidate
  // shots) shares `jobs` places, so the slowest level starts at once and no
  // more than `jobs` runs go at a time. The verdicts are printed in level
  // order as they come, and each level's completion on the error stream.
  SolverSlots slots(jobs);
  std::vector<std::optional<Verdict>> verdicts(count);
  std::vector<Worker> running;
  const bool terminal = isatty(STDERR_FILENO);
  int bad = 0;
  size_t printed = 0, done = 0, next = 0;
  while (printed < count) {
    while (next < count) {
      running.push_back(StartWorker(next, resources[next], common.contentDir, solve, scripts, slots));
      ++next;
    }
    std::vector<pollfd> fds;
    for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    for (size_t k = running.size(); k-- > 0;) {
      if (!fds[k].revents) continue;
      std::optional<Verdict> v = Receive(running[k], resources[running[k].index]);
      if (!v) continue;
      size_t i = running[k].index;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
      verdicts[i] = std::move(v);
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
  if (terminal) std::fputs("\r\033[K", stderr);
  std::printf("%d of %zu levels sound%s\n", static_cast<int>(count) - bad, count, solve ? " and won by the solver" : "");
  return bad ? 2 : 0;  // a faulty level is a bad file
}

}  // namespace

static app::VerbRegistration levels({"levels",
                                     "checks every level: it loads, its enemies stand, its spawn is on a floor, "
                                     "nothing within reach sits under the HUD, a solver wins it; its runs go on every core",
                                     "[--content-dir DIR] [--level RESOURCE]... [--no-solve] [--jobs N (default: the "
                                     "machine's cores)] [--scripts DIR (writes each win as an input script)]",
                                     Levels});
