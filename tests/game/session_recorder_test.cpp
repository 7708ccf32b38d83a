// A session recorded as `play --record` records it (every pointer event in
// the frame it went into, every frame's real time) replays as `sim --input`
// reads it, with the same seed: the same outcome, kills, cash and trace.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/level/level_solver.h"
#include "game/sim/session_recorder.h"
#include "game/sim/sim_driver.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

TEST(SessionRecorder, AWonSessionWithUnevenFramesReplaysInSimToTheSameTrace) {
  const std::string level = "Levels/Tutorial 1";
  SolveResult solved = SolveLevel(level);
  ASSERT_TRUE(solved.won);
  TempDir d("record");

  // The session as a window plays it: frames of uneven length, each drag a
  // few frames after its press.
  SimOptions played;
  played.seed = 7;
  played.start = true;
  played.until = SimOptions::Until::Won;
  played.setInts = ProgressFor(level);
  AppendShots(played.input, solved.shots);
  for (size_t i = 1; i < played.input.size(); ++i) {
    if (played.input[i].kind == SimInputStep::Kind::Move) played.input[i].at = played.input[i - 1].at + 0.05;
  }
  // A back press in play (nothing to close) is recorded and replayed like the pointer.
  played.input.push_back({SimInputStep::Kind::Back, played.input.front().at + 0.01, {}});
  std::stable_sort(played.input.begin(), played.input.end(), [](auto& a, auto& b) { return a.at < b.at; });
  for (int i = 0; i < 3000; ++i) played.frameTimes.push_back(i % 3 == 0 ? 1.0 / 45 : 1.0 / 70);
  played.trace = d / "played.jsonl";
  SessionRecorder recorder;
  played.recorder = &recorder;
  SimResult original = RunSim(played);
  ASSERT_EQ(original.result, "won") << original.SummaryLine();
  ASSERT_GT(original.kills, 0);
  recorder.Write(d / "session.json");

  // `sim --input` reads the file into these options.
  SimOptions replayed = played;
  SimInput input = ReadSimInput(d / "session.json");
  replayed.input = input.steps;
  replayed.frameTimes = input.frameTimes;
  replayed.recorder = nullptr;
  replayed.trace = d / "replayed.jsonl";
  SimResult replay = RunSim(replayed);
  EXPECT_EQ(replay.SummaryLine(), original.SummaryLine());
  EXPECT_EQ(ReadFile(replayed.trace), ReadFile(played.trace));
  EXPECT_EQ(recorder.frameTimes().size(), static_cast<size_t>(original.frames));
  EXPECT_EQ(std::count_if(input.steps.begin(), input.steps.end(), [](auto& st) { return st.kind == SimInputStep::Kind::Back; }), 1);
}
