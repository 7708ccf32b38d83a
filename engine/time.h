#pragma once
// Game time of the running Runtime. The driver injects each frame's real
// delta (measured in play, a fixed step in sim and tests), so runs replay.
namespace engine {

struct TimeState {
  float deltaTime = 0;           // scaled; the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // real seconds since start, while the world runs
  double realtimeSinceStartup = 0;  // real seconds since start, paused frames included
  double fixedTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  float holdLeft = 0;            // real seconds game time still stands still (a hit-stop)
};

struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float timeScale();
  static int frameCount();
  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float step);
  // A hit-stop: game time stands still for the next `realSeconds` of real
  // time (frames still run, input is still read; timeScale is kept for after).
  // A longer hold already running is not shortened.
  static void Hold(float realSeconds);
  static TimeState& state();
};

}  // namespace engine
