// `tetherline sim`: one level headless, scripted input, a JSON-lines trace.
#include <cstdio>

#include "app/cli.h"
#include "app/sim_options.h"
#include "app/verbs.h"
#include "engine/resources.h"

namespace {

int RunSimVerb(int argc, char** argv) {
  app::SimArgs sim;
  app::ArgReader args(argc, argv, 1);
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) { return sim.Parse(a, r); });
  // Bad content, input scripts and data folders exit 2 (main names the fault).
  SimResult result = RunSim(sim.Finish(common));
  std::printf("%s\n", result.SummaryLine().c_str());
  return 0;
}

app::VerbRegistration sim({"sim", "one level headless and deterministic, scripted input, a JSON-lines trace",
                           std::string("[--data-dir DIR] [--seed N] ") + app::kSimUsage, RunSimVerb});

}  // namespace
