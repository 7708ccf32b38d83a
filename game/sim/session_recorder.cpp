/*
 * Collects input between frames and turns it into timed steps once the frame that reads it begins.
 * Pointer and Back only queue; Frame stamps the queue and empties it, and Write puts the frame
 * times and steps out as JSON.
 */
#include "game/sim/session_recorder.h"

#include <fstream>

#include <nlohmann/json.hpp>

void SessionRecorder::Pointer(const engine::PointerEvent& e) { pending_.push_back(e); }
void SessionRecorder::Back() { ++pendingBacks_; }

void SessionRecorder::Frame(float realDelta) {
  // The driver sums the same doubles, so a step's time falls in its own frame exactly.
  frameTimes_.push_back(static_cast<double>(realDelta));
  // Added before the stamping, so events carry their frame's end time: with frames of 0.5 and 0.25
  // s, an event in the second gets 0.75.
  elapsed_ += frameTimes_.back();
  using K = SimInputStep::Kind;
  using P = engine::PointerEvent::Kind;
  for (const engine::PointerEvent& e : pending_) {
    steps_.push_back({e.kind == P::Down ? K::Down : e.kind == P::Move ? K::Move : K::Up, elapsed_, e.position});
  }
  pending_.clear();
  for (; pendingBacks_ > 0; --pendingBacks_) steps_.push_back({K::Back, elapsed_, {}});
}

void SessionRecorder::Write(const std::filesystem::path& file) const {
  nlohmann::ordered_json script = nlohmann::ordered_json::array();
  script.push_back({{"frames", frameTimes_}});
  for (const SimInputStep& s : steps_) {
    nlohmann::ordered_json step;
    step["at"] = s.at;
    if (s.kind == SimInputStep::Kind::Back) {
      step["back"] = true;
      script.push_back(step);
      continue;
    }
    const char* kind = s.kind == SimInputStep::Kind::Down ? "down" : s.kind == SimInputStep::Kind::Move ? "move" : "up";
    step[kind] = {s.position.x, s.position.y};
    script.push_back(step);
  }
  std::ofstream out(file, std::ios::trunc);
  // A file that failed to open also fails this write, so one test covers both.
  if (!(out << script.dump(1) << "\n")) throw SimInputError(file.string() + ": cannot write the recorded session");
}
