// `tetherline sim`: one level headless, scripted input, a JSON-lines trace.
#include <cstdio>

#include "app/cli.h"
#include "app/verbs.h"
#include "engine/resources.h"
#include "game/sim/sim_driver.h"

namespace {

template <class T, class Parse>
std::pair<std::string, T> KeyValue(const std::string& option, const std::string& text, Parse parse) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) throw app::UsageError(option + " takes KEY=VALUE, not '" + text + "'");
  std::string key = text.substr(0, eq), value = text.substr(eq + 1);
  try {
    size_t used = 0;
    T v = parse(value, &used);
    if (used != value.size()) throw std::invalid_argument("trailing text");
    return {key, v};
  } catch (const std::exception&) {
    throw app::UsageError(option + ": '" + value + "' is not a valid value for " + key);
  }
}

int RunSimVerb(int argc, char** argv) {
  SimOptions o;
  std::filesystem::path inputFile;
  app::ArgReader args(argc, argv, 1);
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--fps") {
      o.fps = static_cast<int>(r.integer(a, 1, 1000));
    } else if (a == "--set-int") {
      o.setInts.push_back(KeyValue<int>(a, r.value(a), [](const std::string& s, size_t* u) { return std::stoi(s, u); }));
    } else if (a == "--set-float") {
      o.setFloats.push_back(
          KeyValue<float>(a, r.value(a), [](const std::string& s, size_t* u) { return std::stof(s, u); }));
    } else if (a == "--set-string") {
      std::string kv = r.value(a);
      size_t eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) throw app::UsageError(a + " takes KEY=VALUE, not '" + kv + "'");
      o.setStrings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--input") {
      inputFile = r.value(a);
    } else if (a == "--start") {
      o.start = true;
    } else if (a == "--until") {
      std::string u = r.value(a);
      if (!ParseSimUntil(u, o)) throw app::UsageError("--until takes won, lost, idle, frames:N or time:S, not '" + u + "'");
    } else if (a == "--trace") {
      o.trace = r.value(a);
    } else {
      return false;
    }
    return true;
  });
  o.dataDir = common.dataDir;
  o.contentDir = common.contentDir;
  o.seed = common.seed;
  try {
    if (!inputFile.empty()) o.input = ReadSimInput(inputFile);
    SimResult result = RunSim(o);
    std::printf("%s\n", result.SummaryLine().c_str());
    return 0;
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "tetherline sim: %s\n", e.what());
    return 2;
  } catch (const SimInputError& e) {
    std::fprintf(stderr, "tetherline sim: %s\n", e.what());
    return 2;
  }
}

app::VerbRegistration sim({"sim", "one level headless and deterministic, scripted input, a JSON-lines trace",
                           "[--data-dir DIR] [--seed N] [--fps N] [--set-int KEY=V]... [--set-float KEY=V]... "
                           "[--set-string KEY=V]... [--input FILE] [--start] "
                           "[--until won|lost|idle|frames:N|time:S] [--trace FILE]",
                           RunSimVerb});

}  // namespace
