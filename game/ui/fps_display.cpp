/*
 * Both counters feed each frame to Count, which adds up instantaneous rates until the interval's
 * time runs out. The owner then divides by the frame count and resets all three values for the
 * next interval.
 */
#include "game/ui/fps_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/text.h"

namespace {
// One frame into an interval; true when the interval has ended.
bool Count(float& timeleft, float& accum, int& frames) {
  float dt = engine::Time::deltaTime();
  timeleft -= dt;
  // At time scale 0.5 a game step of 0.01 gives 50, the real rate. A zero step adds nothing, which
  // avoids dividing by zero.
  accum += dt > 0 ? engine::Time::timeScale() / dt : 0;
  ++frames;
  return timeleft <= 0;
}
}  // namespace

void FPSDisplay::Start() {
  uguiText = GetComponent<engine::Text>();
  timeleft = updateInterval;
}

void FPSDisplay::Update() {
  if (!Count(timeleft, accum, frames)) return;
  float current = accum / static_cast<float>(frames);
  currentFPS = current;
  // Moves a tenth of the way to the new rate: from 0 at a steady 60 it reads 6, then 11.4.
  average += (std::fabs(current) - average) * 0.1f;
  // The step grows with the average (60 × 0.05 = 3) but is capped at the remaining gap, so the
  // median cannot overshoot.
  float step = std::min(average * medianLearnrate, std::fabs(current - median));
  median += current >= median ? step : -step;
  float shown = showMedian ? median : current;
  if (uguiText) {
    char line[64];
    std::snprintf(line, sizeof line, "%.2f FPS (%.1f ms)", shown, 1000.0f / shown);
    uguiText->text = line;
  }
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
}

void SC_FPSCounter::Awake() {
  // Only a counter without a parent asks to be kept across scene loads.
  if (!gameObject().transform().parent()) runtime().DontDestroyOnLoad(gameObject());
}

void SC_FPSCounter::Update() {
  if (Count(timeleft, accum, frames)) {
    fps = accum / static_cast<float>(frames);
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
  }
  if (UIText) {
    char line[32];
    std::snprintf(line, sizeof line, "FPS : %.0f", fps);
    UIText->text = line;
  }
}

static engine::Registration<FPSDisplay> regDisplay("FPSDisplay", [](auto& f) {
  f.Field("updateInterval", &FPSDisplay::updateInterval);
  f.Field("showMedian", &FPSDisplay::showMedian);
  f.Field("medianLearnrate", &FPSDisplay::medianLearnrate);
});
static engine::Registration<SC_FPSCounter> regCounter("SC_FPSCounter", [](auto& f) {
  f.Field("updateInterval", &SC_FPSCounter::updateInterval);
  f.Field("UIText", &SC_FPSCounter::UIText);
});
