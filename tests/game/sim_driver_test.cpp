// The sim verb as a user runs it: the built executable, its exit codes, its
// trace and its summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/game_data.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/enemy/enemy.h"
#include "game/sim/sim_driver.h"
#include "tests/support/files.h"
#include "tests/support/run_tetherline.h"

namespace fs = std::filesystem;

namespace {
// The arguments pass through a shell, which is why callers wrap every path in single quotes.
TetherlineRun Sim(const std::string& args) { return RunTetherline("sim " + args); }
}  // namespace

// Each run gets its own empty data folder, so nothing the first one stores can steer the second.
// With the seed and the options equal too, the two traces must match as whole strings, not just
// event by event.
TEST(SimVerb, FreshDataLoadsTheFirstTutorialAndReplaysByteForByte) {
  TempDir tmp("sim-replay");
  const fs::path& d = tmp.path();
  std::string common = "--start --until frames:600 --seed 7 ";
  TetherlineRun a = Sim(common + "--data-dir '" + (d / "a").string() + "' --trace '" + (d / "a.jsonl").string() + "'");
  TetherlineRun b = Sim(common + "--data-dir '" + (d / "b").string() + "' --trace '" + (d / "b.jsonl").string() + "'");
  ASSERT_EQ(a.exit, 0) << a.output;
  ASSERT_EQ(b.exit, 0) << b.output;
  std::string ta = ReadFile(d / "a.jsonl");
  EXPECT_EQ(ta, ReadFile(d / "b.jsonl"));
  // The whole output is parsed as one JSON value, so a stray line beside the summary would throw
  // here.
  auto summary = nlohmann::json::parse(a.output);
  EXPECT_EQ(summary["level"], "Levels/Tutorial 1");
  EXPECT_EQ(summary["frames"], 600);
  EXPECT_EQ(summary["result"], "none");

  std::istringstream lines(ta);
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(lines, line)) events.push_back(nlohmann::json::parse(line));
  // Gives the index of the first event of that kind, or -1 when there is none, hence the signed
  // result.
  auto find = [&](const char* ev) {
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i]["ev"] == ev) return static_cast<int>(i);
    }
    return -1;
  };
  int loaded = find("level_loaded");
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(events[loaded]["resource"], "Levels/Tutorial 1");
  EXPECT_EQ(events[loaded]["tutorial"], true);
  EXPECT_EQ(events[loaded]["tutorialLevelIndex"], 0);
  // The checked at() throws if the level was the last event traced; after it, plain indexing of
  // the same entry is fine.
  ASSERT_EQ(events.at(loaded + 1)["ev"], "enemy_spawned") << "enemies follow the level, in list order";
  EXPECT_EQ(events[loaded + 1]["name"], "Enemy 1");
  for (auto& e : events) {
    for (const char* key : {"f", "t", "rt", "ev"}) EXPECT_TRUE(e.contains(key)) << e.dump();
  }
  // Keeps the last change to play. If there was none it stays at -1, which is below any valid
  // index of the level event, so the comparison after the loop fails.
  int play = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i]["ev"] == "gameplay_state" && events[i]["state"] == "play") play = static_cast<int>(i);
  }
  EXPECT_GT(play, loaded) << "--start begins play on the tutorial";
}

// LevelNumber counts from zero while the level files count from one: a stored 5 loads Level 6.
TEST(SimVerb, PreferencesSetBeforeTheSceneChooseTheLevel) {
  TempDir tmp("sim-prefs");
  const fs::path& d = tmp.path();
  TetherlineRun r = Sim("--data-dir '" + d.string() +
              "' --set-int DisplayLevelNumber=7 --set-int TutorialShown=4 --set-int LevelNumber=5 --until frames:3");
  ASSERT_EQ(r.exit, 0) << r.output;
  EXPECT_EQ(nlohmann::json::parse(r.output)["level"], "Levels/Level 6");
}

// Each case pairs one faulty argument or file with a piece of the message it must produce. The
// fixtures are written first, then every case runs as its own process, and both the exit code and
// the text are checked, so a refusal for the wrong reason fails as well.
TEST(SimVerb, BadArgumentsAndInputFilesExitWithTwo) {
  TempDir tmp("sim-bad");
  const fs::path& d = tmp.path();
  // The unnamed stream closes at the end of its statement, so each file is complete on disk before
  // a run reads it.
  std::ofstream(d / "broken.json") << "[{\"at\": 1.0, \"down\": [1]}]";
  std::ofstream(d / "notjson.json") << "{";
  // The largest double is about 1.8e308, so 1e400 is valid JSON grammar but has no finite value;
  // it must be refused, not read as infinity.
  std::ofstream(d / "huge.json") << "[{\"at\": 1e400, \"down\": [1, 1]}]";
  std::ofstream(d / "typo.json") << "[{\"at\": 1, \"dwon\": [1, 1]}, {\"at\": 2, \"up\": [1, 1]}]";
  std::ofstream(d / "extra.json") << "[{\"at\": 1, \"down\": [1, 1], \"hold\": 2, \"colour\": 1}]";
  std::ofstream(d / "frames.json") << "[{\"frames\": [0.016, -1]}]";
  // This script is well formed. It fails only once the session reaches 0.5 s and looks for the
  // button.
  std::ofstream(d / "nobutton.json") << "[{\"at\": 0.5, \"press\": \"Claim Button\"}]";
  std::ofstream(d / "pressnumber.json") << "[{\"at\": 0.5, \"press\": 3}]";
  fs::create_directories(d / "folder");
  std::ofstream(d / "plain") << "x";
  // A copy of the content with a number no double holds in one level.
  fs::path content = d / "content";
  CopyShippedContent(content);
  {
    std::ifstream in(content / "Levels" / "Level 3.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 13 characters replaced are the key, its colon, the space and the opening bracket, so the
    // huge number becomes the first element of the array. If the level file were formatted
    // differently, find would return npos and replace would throw instead of leaving the level
    // intact.
    text.replace(text.find("\"position\": ["), 13, "\"position\": [1e400, ");
    std::ofstream(content / "Levels" / "Level 3.json") << text;
  }
  struct Case {
    std::string args, message;
  };
  const Case cases[] = {
      {"--until sometime", "--until takes"},
      {"--fps 0", "--fps"},
      {"--set-int LevelNumber=two", "not a valid value"},
      {"--frobnicate", "unknown argument"},
      {"--input '" + (d / "broken.json").string() + "'", "step 0: \"down\" must be [x, y]"},
      {"--input '" + (d / "notjson.json").string() + "'", "malformed JSON"},
      {"--input '" + (d / "missing.json").string() + "'", "cannot read"},
      {"--input '" + (d / "huge.json").string() + "'", "huge.json: malformed JSON"},
      {"--input '" + (d / "typo.json").string() + "'", "typo.json: step 0: unknown key \"dwon\""},
      {"--input '" + (d / "extra.json").string() + "'", "step 0: unknown key \"colour\""},
      {"--input '" + (d / "folder").string() + "'", "folder: the input script is a folder"},
      {"--input '" + (d / "frames.json").string() + "'", "frames.json: step 0: each of \"frames\" must be"},
      {"--input '" + (d / "nobutton.json").string() + "'", "press at 0.5 s: no button \"Claim Button\" is on screen"},
      {"--input '" + (d / "pressnumber.json").string() + "'", "step 0: \"press\" must name a button's object"},
      {"--set-float MusicVolume=nan", "not a valid value"},
      {"--set-float MusicVolume=inf", "not a valid value"},
      {"--data-dir '" + (d / "plain").string() + "'", "plain cannot be used"},
      {"--data-dir '" + (d / "plain" / "below").string() + "'", "cannot be used"},
      {"--content-dir '" + content.string() + "' --set-int TutorialShown=9 --set-int LevelNumber=2",
       "Level 3.json: malformed JSON"},
  };
  // The shared data folder is put first so that a case's own --data-dir, coming later on the
  // command line, is the one that takes effect.
  for (const Case& c : cases) {
    TetherlineRun r = Sim("--data-dir '" + d.string() + "' " + c.args);
    EXPECT_EQ(r.exit, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(SimSession, ATwoEnemyLevelIsWonEndToEnd) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", 2}, {"TutorialShown", 2}, {"LevelNumber", 1}};
  o.start = true;
  o.until = SimOptions::Until::Won;
  SimSession s(o);
  int kills = 0;
  while (s.Step()) {
    auto gm = GameManager::Instance;
    ASSERT_TRUE(gm);
    // Hits land only while the game is in play. The index grows with each one, so a single enemy
    // is hit per frame, in list order, none twice and none past the end of the list.
    if (GameData::GameplayState == GameplayState::play && kills < gm->currentLevel->EnemyCount()) {
      gm->currentLevel->enemies[kills++]->TakeHit({1, 0, 0});
    }
  }
  SimResult r = s.Result();
  EXPECT_EQ(r.level, "Levels/Level 2");
  EXPECT_EQ(r.result, "won");
  EXPECT_EQ(r.kills, 2);
}

// A fresh install through its input alone: play, the tutorial's continue,
// a shot straight right that downs the tutorial's one enemy, the
// tutorial-complete screen's continue, into Level 1.
TEST(SimSession, ButtonsArePressedByNameAndTracedWithTheScreensTheyOpen) {
  TempDir tmp("sim-press");
  const fs::path& d = tmp.path();
  SimOptions o;
  o.dataDir = d;
  o.trace = d / "trace.jsonl";
  // Five seconds at 60 frames a second, which leaves room after the last press at 4.0 s for the
  // next level to load.
  o.untilValue = 60 * 5;
  o.input = {{SimInputStep::Kind::Press, 0.1, {}, "Play Button"}, {SimInputStep::Kind::Press, 0.3, {}, "Continue Button"}};
  AppendAim(o.input, 0.6, 0, 200, 0.3);
  o.input.push_back({SimInputStep::Kind::Press, 4.0, {}, "Continue Button"});
  {
    // The inner scope destroys the session before its trace is read back below.
    SimSession s(o);
    for (int i = 0; i < 60 * 5 && s.Step(); ++i) {
      // By now 31 frames have run, about 0.52 s: after the continue press at 0.3 s and before the
      // aim starts at 0.6 s.
      if (i == 30) {
        ASSERT_EQ(GameData::GameplayState, GameplayState::play) << "the tutorial card's continue starts play";
      }
    }
    EXPECT_EQ(s.Result().level, "Levels/Level 1");
  }
  std::istringstream lines(ReadFile(o.trace));
  std::string line;
  // The trace boiled down to button presses, screens being shown and deaths, in order; screens
  // being hidden are left out.
  std::vector<std::string> seen;
  while (std::getline(lines, line)) {
    auto e = nlohmann::json::parse(line);
    if (e["ev"] == "button") seen.push_back("button " + e["name"].get<std::string>());
    if (e["ev"] == "screen" && e["shown"] == true) seen.push_back("screen " + e["name"].get<std::string>());
    if (e["ev"] == "enemy_death") seen.push_back("enemy_death");
  }
  // Finds an entry at or after a given index and returns its position. Feeding each result into
  // the next search is what checks the order, while other entries may lie in between.
  auto at = [&](const std::string& what, size_t from) {
    auto it = std::find(seen.begin() + static_cast<long>(from), seen.end(), what);
    EXPECT_NE(it, seen.end()) << what << " after entry " << from;
    return static_cast<size_t>(it - seen.begin());
  };
  size_t i = at("screen Main Menu", 0);
  i = at("button Play Button", i);
  i = at("screen Tutorial", i);
  i = at("button Continue Button", i);
  i = at("enemy_death", i);
  i = at("screen Tutorial Complete Panel", i);
  // The same button name was already pressed on the tutorial card, so the search has to start
  // behind the tutorial-complete screen to demand a second press.
  i = at("button Continue Button", i + 1);
  at("screen Main Menu", i);
}

// --audio plays the session through SDL_mixer at real-time pace; SDL's disk
// driver records it: the jungle music of Level 2 from its first moments.
TEST(SimVerb, AudioIsHeardOnTheSoundDevice) {
  TempDir tmp("sim-audio");
  const fs::path& d = tmp.path();
  fs::path raw = d / "session.raw";
  std::string args = "sim --audio --data-dir '" + (d / "data").string() +
                     "' --set-int DisplayLevelNumber=1000 --set-int TutorialShown=1000 --set-int LevelNumber=1 --start"
                     " --until time:1";
  // The second argument holds environment assignments for the child process only; the disk driver
  // writes the mixed sound to the named file instead of a device.
  TetherlineRun run = RunTetherline(args, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "'");
  ASSERT_EQ(run.exit, 0) << run.output;
  // 44100 frames of two channels at two bytes each make 176400 bytes for one second.
  ASSERT_GT(fs::file_size(raw), 44100u * 4) << "a second of 44.1 kHz stereo 16-bit at least";
  std::vector<int16_t> samples(fs::file_size(raw) / 2);
  std::ifstream(raw, std::ios::binary).read(reinterpret_cast<char*>(samples.data()), samples.size() * 2);
  double sum = 0;
  for (int16_t v : samples) sum += static_cast<double>(v) * v;
  // The mean square relative to full scale, in decibels; as this is a power, the factor is 10, not
  // 20. The tiny addend keeps the logarithm finite, so pure silence gives -120 dB. The limit of
  // -40 dB matches an RMS of about 328 out of 32768.
  double rmsDb = 10 * std::log10(sum / samples.size() / (32768.0 * 32768.0) + 1e-12);
  EXPECT_GT(rmsDb, -40) << "the music is heard";

  run = RunTetherline(args, "SDL_AUDIODRIVER=no-such-driver");
  EXPECT_EQ(run.exit, 2);
  EXPECT_NE(run.output.find("--audio: no sound device"), std::string::npos) << run.output;
}

TEST(Executable, HelpUnknownVerbsAndBadCommonOptions) {
  // Keeps only the exit code: asking for help is a success, while a missing or unknown verb, a bad
  // value and an option without its value all give 2.
  auto run = [](const std::string& args) { return RunTetherline(args).exit; };
  EXPECT_EQ(run("--help"), 0);
  EXPECT_EQ(run("sim --help"), 0);
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("dance"), 2);
  EXPECT_EQ(run("sim --seed minus-one"), 2);
  EXPECT_EQ(run("sim --data-dir"), 2);
}

// A stored value the game cannot use never stops a start.
TEST(SimVerb, UnusableStoredValuesStillStartALevel) {
  struct Case {
    std::string set, level;
  };
  // The first two spoil the stored category, the others the level number, below and above the
  // range. 2147483647 is the largest 32-bit int, so adding one to get from the zero-based number
  // to a level's name would overflow.
  const Case cases[] = {
      {"--set-string SelectedCategoryIndex=bogus", "Levels/Level 1"},
      {"--set-string SelectedCategoryIndex=", "Levels/Level 1"},
      {"--set-int LevelNumber=28", "Levels/Level 1"},
      {"--set-int LevelNumber=-1", "Levels/Level 1"},
      {"--set-int LevelNumber=2147483647", "Levels/Level 1"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that no value stored by one run is still there for the next.
    TempDir tmp("sim-stored");
    const fs::path& d = tmp.path();
    TetherlineRun r = Sim("--data-dir '" + d.string() + "' --set-int TutorialShown=9 " + c.set +
                          " --start --until frames:30");
    EXPECT_EQ(r.exit, 0) << c.set << "\n" << r.output;
    EXPECT_NE(r.output.find("\"level\":\"" + c.level + "\""), std::string::npos) << c.set << "\n" << r.output;
    // The fallback must also be reported. Because the output then holds more than the summary, it
    // is searched as text here and not parsed as JSON.
    EXPECT_NE(r.output.find("which the game cannot use"), std::string::npos) << r.output;
  }
}

// The shell starts the run in the background and polls its trace up to 300 times, 0.1 s apart,
// until it has five lines. It then sends kill -9, which a process can't catch, and waits for it to
// end. The frame limit is set high so that the run is still going when the signal comes.
TEST(SimVerb, TheTraceIsOnDiskUpToAnAbort) {
  TempDir tmp("sim-abort");
  const fs::path& d = tmp.path();
  fs::path trace = d / "trace.jsonl";
  // The run is killed mid-way, with no chance to flush: what it traced is in the file.
  TetherlineRun r = RunTetherline("sim --data-dir '" + d.string() + "' --trace '" + trace.string() +
                                  "' --until frames:100000 & p=$!; t='" + trace.string() +
                                  "'; i=0; while [ $i -lt 300 ] && [ \"$(wc -l < \"$t\" 2>/dev/null || echo 0)\" -lt 5 ]; "
                                  "do sleep 0.1; i=$((i+1)); done; kill -9 $p; wait $p");
  std::ifstream in(trace);
  std::string line, last;
  int lines = 0;
  while (std::getline(in, line)) ++lines, last = line;
  ASSERT_GT(lines, 1);
  // getline also returns a last piece that has no newline, so a line cut off in the middle would
  // turn up here.
  EXPECT_EQ(last.back(), '}') << "the last line is whole: " << last;
}

TEST(PlayVerb, ABadLevelEndsPlayWithTwoAndItsMessage) {
  TempDir tmp("sim-play");
  const fs::path& d = tmp.path();
  fs::path content = d / "content";
  CopyShippedContent(content);
  // The number is 2^32 + 8: cut down to 32 bits it would become 8 and pass for an ordinary layer,
  // so the range has to be checked before narrowing.
  std::ofstream(content / "Levels" / "Tutorial 1.json") << R"({"name": "Tutorial 1", "layer": 4294967304})";
  // SDL's offscreen video driver loads libraries whose allocations outlive the
  // window; they are not ours, so the leak check is off for this run only.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
  // only tells whether the variable was set at all.
  std::string saved = asan ? asan : "";
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  TetherlineRun r = RunTetherline("play --skip-startup --data-dir '" + (d / "data").string() + "' --content-dir '" + content.string() + "'");
  // Puts the environment back for the processes that later tests start, removing the variable if
  // it was not there before instead of leaving it empty.
  if (asan) {
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  EXPECT_EQ(r.exit, 2) << r.output;
  EXPECT_NE(r.output.find("Tutorial 1.json: object 'Tutorial 1': 'layer': 4294967304 is outside"), std::string::npos)
      << r.output;
}

// A designer opens any level the same way in all three: the window refuses a
// malformed override before it opens, as the headless verbs do.
TEST(Executable, SimShotAndPlayTakeTheSamePreferenceOverrides) {
  struct Case {
    const char* option;
    const char* expected;
  } cases[] = {
      {"--set-int level=two", "--set-int: 'two' is not a valid value for level"},
      {"--set-float speed=inf", "--set-float: 'inf' is not a valid value for speed"},
      {"--set-string noequals", "--set-string takes KEY=VALUE, not 'noequals'"},
  };
  // Every verb meets every malformed override, nine runs in all, and must give the same message;
  // the help text is checked once per verb.
  for (const char* verb : {"sim", "shot", "play"}) {
    for (const Case& c : cases) {
      TetherlineRun r = RunTetherline(std::string(verb) + " " + c.option);
      EXPECT_EQ(r.exit, 2) << verb << " " << c.option << ": " << r.output;
      EXPECT_NE(r.output.find(c.expected), std::string::npos) << verb << ": " << r.output;
    }
    TetherlineRun help = RunTetherline(std::string(verb) + " --help");
    EXPECT_NE(help.output.find("[--set-string KEY=V]"), std::string::npos) << verb << ": " << help.output;
  }
}

TEST(Executable, EveryVerbRefusesABadServicesFileNamingItAndTheFault) {
  TempDir tmp("bad-services");
  auto bad = tmp / "bad-services.json";
  // The JSON itself is valid and only the value is wrong, so the message must name the file, the
  // path to the key, the value and the accepted choices.
  std::ofstream(bad) << R"({"device": {"reachability": "sometimes"}})";
  for (const char* verb : {"sim", "shot", "levels", "play", "bench"}) {
    TetherlineRun r = RunTetherline(std::string(verb) + " --services '" + bad.string() + "'");
    EXPECT_EQ(r.exit, 2) << verb << ": " << r.output;
    EXPECT_NE(r.output.find(bad.string() + ": device.reachability: 'sometimes' is not one of on, off, interfaces"),
              std::string::npos)
        << verb << ": " << r.output;
  }
}
