#pragma once
// AimGuide: the aiming arrow. It sits on the arrow object that ArrowPointer
// shows while the finger is down and draws, from the aiming hand, an arrow
// whose length follows the drag up to a limit, a dotted line on to where the
// web will strike, a dot on that wall point, and a ring on an enemy or crate
// the web would catch on the way. It draws on the screen, over the slow-motion
// vignette and under the HUD, so the thing the player looks at while aiming is
// never dimmed.
#include "engine/ref.h"
#include "engine/render/drawable.h"

class ArrowPointer;
class WebShooter;

class AimGuide : public engine::Drawable {
 public:
  engine::Ref<ArrowPointer> pointer;
  engine::Ref<WebShooter> shooter;
  float minLength = 0.8f, maxLength = 3.2f;  // units
  float fullDrag = 360;                       // screen pixels of drag for the longest arrow
  engine::Color color{1, 1, 1, 0.95f};
  engine::Color targetColor{1, 0.82f, 0.25f, 1};
  engine::Color outline{0.06f, 0.07f, 0.1f, 0.9f};

  // The arrow's length for a drag of that many screen pixels.
  float LengthFor(float drag) const;
  engine::DrawSpace space() const override { return engine::DrawSpace::Screen; }
  void Draw(engine::Renderer& r) override;
};
