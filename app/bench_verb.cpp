// `tetherline bench`: the Google Benchmark suites linked into the executable.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/cli.h"
#include "services/services_settings.h"

#include "app/verbs.h"

// Registers the verb that runs the linked benchmarks. Its function takes `--services FILE` out of
// the arguments, loading that file just to see that it is valid, and hands the rest to Google
// Benchmark, which parses its own flags. A bad settings file becomes a UsageError, which main
// turns into exit code 2, the same code returned here for a flag the library does not know.
static app::VerbRegistration bench({"bench", "headless performance figures (Google Benchmark)",
                                    "[--benchmark_filter=REGEX] [other --benchmark_* flags]",
                                    [](int argc, char** argv) {
                                      // The benchmarks start no services; a --services file is still checked.
                                      std::vector<char*> args;
                                      // Starts at 0 so that argv[0], the verb's name, stays in
                                      // front: the library takes that slot for the program name
                                      // and looks for flags after it.
                                      for (int i = 0; i < argc; ++i) {
                                        if (std::strcmp(argv[i], "--services") == 0) {
                                          if (i + 1 >= argc) throw app::UsageError("--services needs a value");
                                          try {
                                            services::LoadServicesSettings(argv[++i]);
                                          } catch (const services::ServicesSettingsError& e) {
                                            throw app::UsageError(e.what());
                                          }
                                          continue;
                                        }
                                        args.push_back(argv[i]);
                                      }
                                      int n = static_cast<int>(args.size());
                                      // Initialize removes the flags it knows and lowers n to
                                      // match, so whatever is left after the first entry is what
                                      // the next call reports.
                                      benchmark::Initialize(&n, args.data());
                                      if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;
                                      benchmark::RunSpecifiedBenchmarks();
                                      benchmark::Shutdown();
                                      return 0;
                                    }});
