#pragma once
// SlowMotionVignette: while time runs slow the screen takes a cool tint and
// its edges darken, so the player sees at once that the world has slowed.
// It fades in and out in real time and draws between the world and the UI.
#include "engine/render/drawable.h"

class SlowMotionVignette : public engine::Drawable {
 public:
  engine::Color color{0.03f, 0.05f, 0.16f, 1};
  float edgeAlpha = 0.55f;  // at the very edge of the screen
  float tintAlpha = 0.12f;  // over the whole screen
  float fadeSeconds = 0.15f;

  engine::DrawSpace space() const override { return engine::DrawSpace::Screen; }
  void Update() override;
  void Draw(engine::Renderer& r) override;
  float amount() const { return amount_; }

 private:
  float amount_ = 0;
};
