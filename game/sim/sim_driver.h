#pragma once
// The headless driver: loads the gameplay scene as the game does, runs it with
// a fixed real step per frame, feeds scripted pointer input and writes a
// JSON-lines trace. The same options and seed give the same trace, byte for byte.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math.h"
#include "services/services_settings.h"

namespace engine {
class Runtime;
}

// An unreadable or malformed input script, or a trace that cannot be written.
struct SimInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SimInputStep {
  enum class Kind { Down, Move, Up, Press, Back } kind;  // Back: the back button
  double at;  // real seconds since the scene loaded
  engine::Vector2 position;
  std::string button;  // Press: the name of the button's object
  SimInputStep(Kind k, double t, engine::Vector2 p, std::string b = {})
      : kind(k), at(t), position(p), button(std::move(b)) {}
};

// An input script: its steps, and for a recorded session each frame's real
// time from the first ({"frames": [seconds, ...]}).
struct SimInput {
  std::vector<SimInputStep> steps;
  std::vector<double> frameTimes;
};

class SessionRecorder;

struct SimOptions {
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  uint64_t seed = 1;
  int fps = 60;
  std::vector<std::pair<std::string, int>> setInts;
  std::vector<std::pair<std::string, float>> setFloats;
  std::vector<std::pair<std::string, std::string>> setStrings;
  std::vector<SimInputStep> input;
  // Each frame's real time, 1/fps after the list ends. When given (a recorded
  // session), every step goes into the frame its time falls in, a press too.
  std::vector<double> frameTimes;
  // Hears the pointer events and frame times of the run (not owned).
  SessionRecorder* recorder = nullptr;
  bool start = false;
  // Opens on the splash scene and runs the start-up sequence before the game
  // (the consent answer comes from the services settings).
  bool startup = false;
  bool resetConsent = false;  // asks for consent again, as on a fresh installation
  enum class Until { Won, Lost, Idle, Frames, Time } until = Until::Frames;
  double untilValue = 3600;  // frames or real seconds
  std::filesystem::path trace;
  // Runs on the fresh runtime before the scene loads (e.g. to give it a sound device).
  std::function<void(engine::Runtime&)> prepare;
  // The outside-service stand-ins, started as at launch; none when empty.
  // Reachability "interfaces" reads as on here: a headless run does not
  // depend on the machine it runs on.
  std::optional<services::ServicesSettings> services;
};

struct SimResult {
  std::string level;
  int frames = 0;
  std::string result;  // "won", "lost" or "none"
  int kills = 0;
  int cashPicked = 0;
  std::string SummaryLine() const;
};

// The aim shorthand: press at the screen centre, drag `drag` pixels toward
// `degrees` (counter-clockwise from screen right) over the first frame,
// release `hold` seconds after the press.
void AppendAim(std::vector<SimInputStep>& steps, double at, double degrees, double drag, double hold);

// Reads an input script (a JSON array of steps); throws SimInputError
// naming the file and the step at fault.
SimInput ReadSimInput(const std::filesystem::path& file);
// Parses "won", "lost", "idle", "frames:N" or "time:S".
bool ParseSimUntil(const std::string& text, SimOptions& out);

// One simulation, frame by frame (tests drive it step-wise).
class SimSession {
 public:
  explicit SimSession(const SimOptions& options);
  ~SimSession();
  // Runs one frame; false once the stop condition holds.
  bool Step();
  // More input, every step at or after the session's time: the session runs
  // on as if the steps had been in its script from the start (a session that
  // met its stop condition goes on toward the next one).
  void Continue(const std::vector<SimInputStep>& later);
  SimResult Result() const;
  // Trace events the last frame emitted (0: a quiet frame).
  int eventsLastFrame() const;
  engine::Runtime& runtime() { return *rt_; }

 private:
  struct State;
  SimOptions o_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<State> s_;
};

// Runs the simulation to its stop; content faults surface as engine::ContentError.
SimResult RunSim(const SimOptions& options);
