// How the effects draw themselves: lines and trails as segments that carry
// their width and colour along, particles as dots or as the letters they spell.
#include <string>

#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/transform.h"
#include "engine/utf8.h"

namespace engine {

void LineRenderer::Draw(Renderer& r) {
  if (positions.size() < 2) return;
  auto world = [&](size_t i) { return (useWorldSpace ? positions[i] : transform().TransformPoint(positions[i])).xy(); };
  float last = static_cast<float>(positions.size() - 1);
  Vector2 from = world(0);
  for (size_t i = 0; i + 1 < positions.size(); ++i) {
    float t = (static_cast<float>(i) + 0.5f) / last;
    Vector2 to = world(i + 1);
    r.DrawLine(from, to, ColorAt(t), WidthAt(t));
    from = to;
  }
}

void TrailRenderer::Draw(Renderer& r) {
  const auto& pts = points();
  if (pts.size() < 2 || time <= 0) return;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    float life = Mathf::Clamp01((pts[i].age + pts[i + 1].age) * 0.5f / time);
    r.DrawLine(pts[i].position.xy(), pts[i + 1].position.xy(), ColorAt(life), WidthAt(life));
  }
}

void ParticleSystem::Draw(Renderer& r) {
  for (const Particle& p : particles()) {
    if (p.color.a <= 0) continue;
    Vector2 at = p.position.xy();
    if (p.glyph) {
      Rect box{at.x - p.size, at.y - p.size * 0.5f, p.size * 2, p.size};
      std::string glyph;
      AppendUtf8(glyph, p.glyph);
      if (glyphOutline.a > 0) {
        // Four copies a twelfth of the size off each diagonal make the rim.
        Color rim{glyphOutline.r, glyphOutline.g, glyphOutline.b, glyphOutline.a * p.color.a};
        float o = p.size / 12;
        for (Vector2 d : {Vector2{o, o}, Vector2{-o, o}, Vector2{o, -o}, Vector2{-o, -o}}) {
          r.DrawText(glyph, kGlyphFont, p.size, rim, {box.x + d.x, box.y + d.y, box.width, box.height},
                     TextAnchor::MiddleCenter);
        }
      }
      r.DrawText(glyph, kGlyphFont, p.size, p.color, box, TextAnchor::MiddleCenter);
    } else {
      r.FillCircle(at, p.size * 0.5f, p.color);
    }
  }
}

}  // namespace engine
