#pragma once
// SessionRecorder: writes a played session as an input script of the headless
// driver: every pointer event and back press, stamped with the frame it went into, and every
// frame's real time. The driver replays the script frame for frame, so a
// session seen in the window, with the same seed and stored progress, gives
// the same trace headless.
#include <filesystem>
#include <vector>

#include "engine/input.h"
#include "game/sim/sim_driver.h"

class SessionRecorder {
 public:
  // A pointer event the next frame reads.
  void Pointer(const engine::PointerEvent& e);
  // A press of the back button the next frame reads.
  void Back();
  // A frame starts with this real time; the events since the last one are its.
  void Frame(float realDelta);
  // Writes the script; throws SimInputError when it cannot be written.
  void Write(const std::filesystem::path& file) const;

  const std::vector<SimInputStep>& steps() const { return steps_; }
  const std::vector<double>& frameTimes() const { return frameTimes_; }

 private:
  std::vector<engine::PointerEvent> pending_;
  int pendingBacks_ = 0;
  std::vector<SimInputStep> steps_;
  std::vector<double> frameTimes_;
  double elapsed_ = 0;
};
