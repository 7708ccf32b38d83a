#pragma once
// Frame-rate read-outs for testing builds. Both average the instantaneous
// rate (time scale ÷ game step: the real rate, also in slow motion) over
// intervals of game time. FPSDisplay shows the interval's rate, or a median
// that follows it slowly, with the frame time, and keeps a running average;
// SC_FPSCounter is the plain counter that outlives scene loads.
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Text;
}

class FPSDisplay : public engine::Component {
 public:
  float updateInterval = 0.5f;
  bool showMedian = false;
  float medianLearnrate = 0.05f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float currentFPS = 0;
  float median = 0;
  float average = 0;
  engine::Ref<engine::Text> uguiText;

  float CurrentFPS() const { return currentFPS; }
  float FPSMedian() const { return median; }
  float FPSAverage() const { return average; }
  void ResetMedianAndAverage() { median = average = 0; }

  void Start() override;
  void Update() override;
};

class SC_FPSCounter : public engine::Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float fps = 0;
  engine::Ref<engine::Text> UIText;

  void Awake() override;
  void Start() override { timeleft = updateInterval; }
  void Update() override;
};
