/*
 * Draws the aiming arrow and, if the shot would reach a wall, a preview of the web's path. Draw
 * takes the drag and direction from the pointer, asks the shooter for a preview along that
 * direction, and lays out both in screen pixels. It keeps nothing between frames. The arrow is
 * drawn last, over the dots and marks.
 */
#include "game/player/aim_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/transform.h"
#include "game/art/level_look.h"
#include "game/player/arrow_pointer.h"
#include "game/player/web_shooter.h"

using engine::Color;
using engine::Vector2;

static engine::Registration<AimGuide> aimGuideReg("AimGuide", [](auto& f) {
  f.Field("pointer", &AimGuide::pointer);
  f.Field("shooter", &AimGuide::shooter);
  f.Field("minLength", &AimGuide::minLength);
  f.Field("maxLength", &AimGuide::maxLength);
  f.Field("fullDrag", &AimGuide::fullDrag);
  f.Field("color", &AimGuide::color);
  f.Field("targetColor", &AimGuide::targetColor);
  f.Field("outline", &AimGuide::outline);
  engine::DrawOrderFields(f);
});

// With the default fields a drag of 180 pixels gives t = 0.5 and a length of 0.8 + 2.4 * 0.5 = 2
// units; from 360 on it stays at 3.2. The lower bound of 1 on fullDrag prevents a division by
// zero.
float AimGuide::LengthFor(float drag) const {
  float t = std::clamp(drag / std::max(fullDrag, 1.0f), 0.0f, 1.0f);
  return minLength + (maxLength - minLength) * t;
}

void AimGuide::Draw(engine::Renderer& r) {
  if (!pointer || !pointer->IsValidInput()) return;
  Vector2 d = pointer->Direction().xy();
  if (d.sqrMagnitude() < 1e-6f) return;
  // World units to screen pixels: the guide is laid out in units, drawn in pixels.
  Vector2 origin = transform().position().xy();
  // k is the number of pixels in one world unit, so the sizes below are written as units times k.
  float k = r.WorldToScreenPoint(origin + Vector2(1, 0)).x - r.WorldToScreenPoint(origin).x;
  auto at = [&](Vector2 world) { return r.WorldToScreenPoint(world); };
  Vector2 from = at(origin);
  Vector2 n{-d.y, d.x};
  float length = LengthFor(Vector2::Distance(pointer->originPos, pointer->currentPos)) * k;
  Vector2 tip = from + d * length, neck = tip - d * (0.45f * k);

  // Where the web goes: dots from the arrow on to the wall, and the marks there.
  if (shooter) {
    WebShooter::Aim aim = shooter->Preview(pointer->Direction());
    if (aim.hitsWall) {
      Vector2 wall = at(aim.wallPoint.xy());
      float reach = Vector2::Distance(from, wall);
      // Measured in units, an arrow of 2 and a wall at 5 give dots at 2.35, 2.8 and so on to 4.6;
      // the next, 5.05, is past the 4.75 limit. A wall closer than the arrow's tip gets no dots.
      for (float s = length + 0.35f * k; s < reach - 0.25f * k; s += 0.45f * k) {
        r.FillCircle(from + d * s, 0.06f * k, WithAlpha(color, 0.55f));
      }
      r.FillCircle(wall, 0.2f * k, outline);
      r.FillCircle(wall, 0.14f * k, aim.catches ? targetColor : color);
      if (aim.catches) {
        Vector2 target = at(aim.caughtPoint.xy());
        // The wider dark ring goes first, so its edges show on both sides of the coloured one.
        r.DrawCircle(target, 0.62f * k, outline, 0.14f * k);
        r.DrawCircle(target, 0.62f * k, targetColor, 0.08f * k);
      }
    }
  }
  // The arrow: a dark rim under a light shaft and head.
  Vector2 head[3] = {tip + d * (0.06f * k), neck + n * (0.36f * k), neck - n * (0.36f * k)};
  // The rim is the head enlarged by 0.08 units at the tip, 0.1 at each side and 0.06 at the back.
  Vector2 rim[3] = {tip + d * (0.14f * k), neck + (n * 0.46f - d * 0.06f) * k, neck - (n * 0.46f + d * 0.06f) * k};
  r.DrawLine(from, neck, outline, 0.26f * k);
  r.FillPolygon(rim, outline);
  r.DrawLine(from, neck, color, 0.16f * k);
  r.FillPolygon(head, color);
}
