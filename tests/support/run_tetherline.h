#pragma once
// Runs the built `tetherline` executable as a user would, headless: SDL's
// offscreen video and dummy audio drivers, so no display or sound card is needed.
#include <cstdio>
#include <string>

#include <sys/wait.h>

#include "tests/support/files.h"

struct TetherlineRun {
  int exit = -1;
  std::string output;  // standard output and error together
};

// Runs a shell command line; its standard output and error together.
inline TetherlineRun RunCommand(const std::string& cmd) {
  TetherlineRun run;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) run.output.append(buf, n);
  int status = pclose(p);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// `environment` ("NAME=value ...") is set after, and so over, the drivers above.
// A run without --data-dir keeps its store in a folder of its own, never in the
// user's.
inline TetherlineRun RunTetherline(const std::string& args, const std::string& environment = "") {
  TempDir home("home");
  return RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + home.string() + "' " +
                    environment + " '" + std::string(TETHERLINE_EXE) + "' " + args);
}
