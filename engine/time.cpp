/*
 * Reads and changes the clock values of the current runtime; each function fetches them afresh
 * through state(), so nothing is kept here between calls.
 */
#include "engine/time.h"

#include "engine/runtime.h"

namespace engine {

TimeState& Time::state() { return Runtime::Current().time(); }
float Time::deltaTime() {
  const TimeState& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::timeScale() { return state().timeScale; }
int Time::frameCount() { return state().frameCount; }
// A negative scale is stored as 0: SetTimeScale(-1) gives 0.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
void Time::SetFixedDeltaTime(float step) { state().fixedDeltaTime = step; }
void Time::Hold(float realSeconds) {
  TimeState& s = state();
  // Holds overlap rather than add up: with 0.1 s left, Hold(0.3) leaves 0.3 and Hold(0.05) changes
  // nothing.
  if (realSeconds > s.holdLeft) s.holdLeft = realSeconds;
}

}  // namespace engine
