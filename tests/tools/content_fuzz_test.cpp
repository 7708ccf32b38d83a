// A seeded mutation fuzzer over the shipped content: each case damages one
// file (truncation, type swaps, extreme numbers, self-references, deep
// nesting, very wide trees) and loads and runs what uses it. Whatever the
// damage, the game must refuse it with a ContentError naming the file, or
// load it and run; it must never crash (the sanitizers abort on undefined
// behaviour) or hang (the test's time-out).
//
// In CI it runs for TETHERLINE_FUZZ_SECONDS (default 20) of cases; by hand:
//   TETHERLINE_FUZZ_SECONDS=1800 TETHERLINE_FUZZ_SEED=7 tetherline_tests --gtest_filter=ContentFuzz.*
// A failing case prints its seed; TETHERLINE_FUZZ_SEED with TETHERLINE_FUZZ_CASES=1 replays it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/object_tree.h"
#include "engine/runtime.h"
#include "game/level/level_check.h"
#include "game/sim/sim_driver.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

long long EnvNumber(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Mutator {
  std::mt19937_64 rng;
  std::string self;  // the file's resource path
  std::string deepText;  // replaces the placeholder string after dumping
  std::vector<std::string> applied;

  explicit Mutator(uint64_t seed, std::string resource) : rng(seed), self(std::move(resource)) {}

  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

  static void Collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    if (j.is_structured()) {
      for (auto& x : j) Collect(x, out);
    }
  }
  std::vector<json*> Nodes(json& root, bool objectsOnly = false) {
    std::vector<json*> all, kept;
    Collect(root, all);
    for (json* j : all) {
      if (!objectsOnly || j->is_object()) kept.push_back(j);
    }
    return kept;
  }

  json Extreme() {
    static const json values[] = {1e12, -1e12, 1e39, -1e39, 1e308, -1e308, 18446744073709551615ull,
                                  -9223372036854775807ll - 1, 4294967304ll, 2147483647, -2147483648ll,
                                  0, -0.0, 1e-45, 1e-300, 3.4028234663852886e38, 65536, -1};
    return values[Pick(std::size(values))];
  }

  json OtherType(const json& j) {
    const json choices[] = {nullptr, true, 7, -2.5, "text", json::array(), json::object(), json::array({1, "a"}),
                            json{{"name", 1}}, Extreme()};
    json out;
    do {
      out = choices[Pick(std::size(choices))];
    } while (out.type() == j.type() && Pick(4) != 0);
    return out;
  }

  void SwapType(json& root) {
    auto nodes = Nodes(root);
    json* v = nodes[Pick(nodes.size())];
    *v = OtherType(*v);
    applied.push_back("type swap");
  }

  void ExtremeNumber(json& root) {
    std::vector<json*> numbers;
    for (json* j : Nodes(root)) {
      if (j->is_number()) numbers.push_back(j);
    }
    if (numbers.empty()) return SwapType(root);
    *numbers[Pick(numbers.size())] = Extreme();
    applied.push_back("extreme number");
  }

  void SelfReference(json& root) {
    auto objects = Nodes(root, true);
    if (objects.empty()) return SwapType(root);
    json& o = *objects[Pick(objects.size())];
    switch (Pick(3)) {
      case 0: o["template"] = self; break;
      case 1: o["children"] = json::array({json{{"name", "loop"}, {"template", self}}}); break;
      default: {
        // A text that names a resource or a path now names this file or its root.
        std::vector<json*> texts;
        for (json* j : Nodes(root)) {
          if (j->is_string()) texts.push_back(j);
        }
        if (texts.empty()) return SwapType(root);
        *texts[Pick(texts.size())] = Pick(2) ? json(self) : json("");
      }
    }
    applied.push_back("self-reference");
  }

  void DeepNesting(json& root) {
    auto objects = Nodes(root, true);
    if (objects.empty()) return SwapType(root);
    static const int depths[] = {engine::kMaxTreeDepth, engine::kMaxTreeDepth + 1, 1000, 20000};
    int depth = depths[Pick(std::size(depths))];
    // Written as text: deeply nested JSON is built and parsed, never dumped recursively.
    std::string open, close;
    bool arrays = Pick(3) == 0;
    for (int i = 0; i < depth; ++i) {
      open += arrays ? "[" : R"({"name":"d","children":[)";
      close += arrays ? "]" : "]}";
    }
    deepText = open + (arrays ? "1" : "{}") + close;
    json& o = *objects[Pick(objects.size())];
    if (arrays) {
      auto nodes = Nodes(root);
      *nodes[Pick(nodes.size())] = "@@deep@@";
    } else {
      o["children"] = json::array({"@@deep@@"});
    }
    applied.push_back("deep nesting " + std::to_string(depth) + (arrays ? " (lists)" : ""));
  }

  void Wide(json& root) {
    auto objects = Nodes(root, true);
    if (objects.empty()) return SwapType(root);
    json kids = json::array();
    for (int i = 0; i < 3000; ++i) kids.push_back(json{{"name", "w" + std::to_string(i)}});
    (*objects[Pick(objects.size())])["children"] = std::move(kids);
    applied.push_back("wide tree");
  }

  std::string Mutate(const std::string& text) {
    json root = json::parse(text);
    int count = 1 + static_cast<int>(Pick(3));
    for (int i = 0; i < count; ++i) {
      switch (Pick(6)) {
        case 0: SwapType(root); break;
        case 1: ExtremeNumber(root); break;
        case 2: SelfReference(root); break;
        case 3: DeepNesting(root); break;
        case 4: Wide(root); break;
        default: ExtremeNumber(root); break;
      }
    }
    std::string out = root.dump();
    if (!deepText.empty()) {
      size_t at;
      while ((at = out.find("\"@@deep@@\"")) != std::string::npos) out.replace(at, 10, deepText);
    }
    if (Pick(6) == 0) {
      out.resize(Pick(out.size()));
      applied.push_back("truncated to " + std::to_string(out.size()) + " bytes");
    }
    return out;
  }
};

// Loads and runs what uses the resource; returns what happened, throws nothing but
// the failures the test reports.
std::string Exercise(const std::string& resource, const fs::path& content, uint64_t seed) {
  if (resource.rfind("Levels/", 0) == 0) {
    // Its faults are load errors (naming the file) or what the check found wrong with the level.
    LevelReport r = CheckLevel(resource, content);
    if (r.ok()) return "sound";
    return r.faults[0].find(".json: ") != std::string::npos ? "refused: " + r.faults[0] : "faulty level";
  }
  std::string outcome = "ran";
  if (resource.rfind("Templates/", 0) == 0) {
    engine::RuntimeOptions ro;
    ro.contentDir = content;
    engine::Runtime rt(ro);
    try {
      engine::Instantiate(engine::Resources::Load(resource));
      rt.RunFrames(10, 1.0f / 60);
    } catch (const engine::ContentError& e) {
      outcome = std::string("refused: ") + e.what();
    }
  }
  // The gameplay scene on a normal level, with the character of a mutated character file.
  SimOptions o;
  o.contentDir = content;
  o.seed = seed;
  o.start = true;
  o.until = SimOptions::Until::Frames;
  o.untilValue = 45;
  o.setInts = {{"TutorialShown", 9}, {"LevelNumber", static_cast<int>(seed % 28)}};
  if (resource.rfind("Characters/", 0) == 0) {
    std::string name = resource.substr(11);
    o.setStrings = {{"SelectedCategoryIndex", name.substr(0, name.find(' '))}};
    o.setInts.push_back({"SelectedCharacterIndex", std::atoi(name.substr(name.find(' ') + 1).c_str())});
  }
  AppendAim(o.input, 0.1, static_cast<double>(seed % 360), 200, 0.3);
  try {
    RunSim(o);
  } catch (const engine::ContentError& e) {
    outcome = std::string("refused: ") + e.what();
  }
  return outcome;
}

}  // namespace

TEST(ContentFuzz, DamagedContentIsRefusedOrRunsAndNeverCrashes) {
  const long long seconds = EnvNumber("TETHERLINE_FUZZ_SECONDS", 20);
  const long long maxCases = EnvNumber("TETHERLINE_FUZZ_CASES", 1'000'000);
  const uint64_t firstSeed = static_cast<uint64_t>(EnvNumber("TETHERLINE_FUZZ_SEED", 1));

  fs::path shipped = TETHERLINE_CONTENT_DIR;
  TempDir tmp("fuzz");
  fs::path content = tmp / "content";
  CopyShippedContent(content);
  std::vector<std::string> resources;
  for (auto& e : fs::recursive_directory_iterator(shipped)) {
    if (e.path().extension() != ".json") continue;
    std::string rel = fs::relative(e.path(), shipped).replace_extension().generic_string();
    resources.push_back(rel);
  }
  std::sort(resources.begin(), resources.end());
  ASSERT_GT(resources.size(), 50u);

  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int cases = 0, refused = 0;
  for (uint64_t seed = firstSeed; cases < maxCases && std::chrono::steady_clock::now() < until; ++seed, ++cases) {
    const std::string& resource = resources[seed % resources.size()];
    fs::path file = content / (resource + ".json");
    std::string original = ReadText(shipped / (resource + ".json"));
    Mutator m(seed, resource);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << m.Mutate(original);
    std::string what;
    for (auto& a : m.applied) what += (what.empty() ? "" : ", ") + a;
    std::string name = "seed " + std::to_string(seed) + ": " + resource + " (" + what + ")";
    std::fprintf(stderr, "content fuzzer: %s\n", name.c_str());  // named before a crash can hide it
    SCOPED_TRACE(name);
    try {
      std::string outcome = Exercise(resource, content, seed);
      if (outcome.rfind("refused: ", 0) == 0) {
        ++refused;
        EXPECT_NE(outcome.find(resource), std::string::npos) << "the message names no file: " << outcome;
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a content error: " << e.what();
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    if (HasFailure()) break;
  }
  std::printf("content fuzzer: %d damaged files tried from seed %llu, %d refused with a message\n", cases,
              static_cast<unsigned long long>(firstSeed), refused);
  EXPECT_GT(cases, 0);
}
