// `tetherline bench`: the Google Benchmark suites linked into the executable.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/verbs.h"

static app::VerbRegistration bench({"bench", "headless performance figures (Google Benchmark)",
                                    "[--benchmark_filter=REGEX] [other --benchmark_* flags]",
                                    [](int argc, char** argv) {
                                      std::vector<char*> args(argv, argv + argc);
                                      int n = static_cast<int>(args.size());
                                      benchmark::Initialize(&n, args.data());
                                      if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;
                                      benchmark::RunSpecifiedBenchmarks();
                                      benchmark::Shutdown();
                                      return 0;
                                    }});
