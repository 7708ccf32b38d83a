/*
 * Fades a tint and darkened screen edges in while the time scale is reduced and out again when it
 * recovers. Update moves a single amount between 0 and 1, and Draw multiplies its opacities by it,
 * so the whole effect fades together.
 */
#include "game/feedback/slow_motion_vignette.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/time.h"

static engine::Registration<SlowMotionVignette> slowMotionVignetteReg("SlowMotionVignette", [](auto& f) {
  f.Field("color", &SlowMotionVignette::color);
  f.Field("edgeAlpha", &SlowMotionVignette::edgeAlpha);
  f.Field("tintAlpha", &SlowMotionVignette::tintAlpha);
  f.Field("fadeSeconds", &SlowMotionVignette::fadeSeconds);
  engine::DrawOrderFields(f);
});

void SlowMotionVignette::Update() {
  // The margin below 1 keeps tiny deviations from counting as slow motion; a full stop of time
  // does count.
  float target = engine::Time::timeScale() < 0.99f ? 1.0f : 0.0f;
  // Unscaled time keeps the fade from being slowed by the very effect it shows. With 0.15 s to
  // fade, a 0.015 s frame moves the amount by 0.1; the lower bound avoids dividing by zero.
  float step = engine::Time::unscaledDeltaTime() / std::max(fadeSeconds, 1e-3f);
  amount_ = target > amount_ ? std::min(target, amount_ + step) : std::max(target, amount_ - step);
}

void SlowMotionVignette::Draw(engine::Renderer& r) {
  if (amount_ <= 0) return;
  engine::Vector2 size = r.referenceSize();
  auto fill = [&](float x0, float y0, float x1, float y1, float a) {
    // FillRect takes a centre and a size, so the corner coordinates are converted here.
    r.FillRect({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}, 0, {color.r, color.g, color.b, a});
  };
  fill(0, 0, size.x, size.y, tintAlpha * amount_);
  // Nested frames, each a band deeper in from the edge and lighter: a stepped falloff.
  constexpr int kBands = 6;
  float band = size.x * 0.045f;
  // All six bands overlap at the edge, so each gets the opacity that compounds to edgeAlpha: for
  // 0.55 that is 1 - 0.45^(1/6), about 0.125.
  float each = 1 - std::pow(1 - edgeAlpha, 1.0f / kBands);
  for (int i = 0; i < kBands; ++i) {
    float in = band * (i + 1);
    float a = each * amount_;
    fill(0, 0, in, size.y, a);
    fill(size.x - in, 0, size.x, size.y, a);
    // The top and bottom strips start where the side strips end; overlapping them would darken the
    // corners twice in one band.
    fill(in, 0, size.x - in, in, a);
    fill(in, size.y - in, size.x - in, size.y, a);
  }
}
