/*
 * Draws the scenery behind a level: a sky gradient, then a far and a near layer that follow the
 * camera by different amounts. Draw fetches the look, measures what the camera sees and passes the
 * view to the one method that fits the look's scenery. No shapes are stored: rows are numbered
 * from the layer's own origin and varied by Hash, so a row comes out the same when it scrolls back
 * into view.
 */
#include "game/art/backdrop.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "game/level/level_info.h"

using engine::Color;
using engine::Vector2;

static engine::Registration<Backdrop> backdropReg("Backdrop", [](auto& f) {
  f.Field("look", &Backdrop::look);
  engine::DrawOrderFields(f);
});

// What the camera sees, in world units, with a margin for the shake.
struct BackdropView {
  Vector2 center;
  float halfWidth, halfHeight;
  float left() const { return center.x - halfWidth; }
  float bottom() const { return center.y - halfHeight; }
  // Where a layer of parallax p puts its own coordinate ly (0 rides with the camera, 1 with the walls).
  Vector2 Place(Vector2 layerPoint, float p) const { return layerPoint + center * (1 - p); }
  // The stretch of layer coordinates in view along y for parallax p.
  float LayerBottom(float p) const { return center.y * p - halfHeight; }
  // Undoes Place at the view's top edge: centre 10, p 0.2 and halfHeight 6 give 8, and Place puts
  // 8 at 8 + 10 * 0.8 = 16, which is 10 + 6.
  float LayerTop(float p) const { return center.y * p + halfHeight; }
};

namespace {
// A steady pseudo-random number in [0, 1) for a tile: the same tile always looks the same.
float Hash(int a, int b) {
  // Unsigned arithmetic wraps, so negative tile numbers work like positive ones.
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly, and dividing by 2 to the 24th keeps the result below 1.
  return (h & 0xffffff) / 16777216.0f;
}

BackdropView ViewOf(const engine::Renderer& r) {
  const engine::CameraView& cam = r.camera();
  Vector2 ref = r.referenceSize();
  float hh = cam.orthographicSize + 1.0f;
  // With orthographicSize 5 and a 1000 by 2000 reference screen, halfWidth is 3.5 and halfHeight
  // 6, each with one unit of margin.
  return {cam.position, cam.orthographicSize * ref.x / ref.y + 1.0f, hh};
}

// Horizontal bands from bottom to top colour: a cheap gradient.
void Sky(engine::Renderer& r, const BackdropView& v, Color bottom, Color top) {
  constexpr int kBands = 14;
  float band = 2 * v.halfHeight / kBands;
  for (int i = 0; i < kBands; ++i) {
    Color c = Color::Lerp(bottom, top, (i + 0.5f) / kBands);
    // Each band is 0.02 taller than its share, so neighbours overlap and no seam shows between
    // them.
    r.FillRect({v.center.x, v.bottom() + band * (i + 0.5f)}, {2 * v.halfWidth, band + 0.02f}, 0, c);
  }
}
}  // namespace

// A look that is already named wins. With no name and no level above, look stays empty and Look
// falls back to jungle.
void Backdrop::Awake() {
  // Normal levels hand the backdrop to the camera: remember the level's look name now.
  if (!look.empty()) return;
  if (auto info = gameObject().GetComponentInParent<LevelInfo>()) look = engine::EnumName(info->environmentType);
}

// The first call fixes the look, and later changes to the name have no effect; the name must be
// settled by then.
const LevelLook& Backdrop::Look() {
  if (!look_) look_ = LevelLook::Named(look.empty() ? std::string("jungle") : look);
  return *look_;
}

void Backdrop::Draw(engine::Renderer& r) {
  // Must come before the scenery methods, which dereference look_ without checking it.
  const LevelLook& l = Look();
  BackdropView v = ViewOf(r);
  Sky(r, v, l.skyBottom, l.skyTop);
  switch (l.scenery) {
    case Scenery::canopy: DrawCanopy(r, v); break;
    case Scenery::skyline: DrawSkyline(r, v); break;
    case Scenery::rails: DrawRails(r, v); break;
    case Scenery::plain: DrawPlain(r, v); break;
  }
}

// Jungle: far trunks with leaf crowns, near hanging vines and fireflies.
void Backdrop::DrawCanopy(engine::Renderer& r, const BackdropView& v) {
  const LevelLook& l = *look_;
  float p = l.farParallax;
  for (int i = -4; i <= 4; ++i) {
    // The second argument picks the trait: 1 shifts trunk i by up to 0.4 either way, 2 sets its
    // width between 0.35 and 0.85.
    float x = i * 1.6f + (Hash(i, 1) - 0.5f) * 0.8f;
    float w = 0.35f + Hash(i, 2) * 0.5f;
    // LayerBottom plus halfHeight is the camera's height in layer coordinates, so the trunk stays
    // centred on the view and spans it without needing rows.
    Vector2 c = v.Place({x, v.LayerBottom(p) + v.halfHeight}, p);
    r.FillRect(c, {w, 2 * v.halfHeight}, 0, l.far);
    // Leaf crowns every few units up the trunk.
    constexpr float kStep = 5;
    // Covers the rows in view plus spares for shapes that reach in from outside. A view from -4 to
    // 8 gives k from -2 to 2. floor comes before the cast because a cast alone would round -0.8 up
    // to 0.
    for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / kStep)) - 1; k <= v.LayerTop(p) / kStep + 1; ++k) {
      float y = k * kStep + Hash(i, k) * 3;
      Vector2 at = v.Place({x, y}, p);
      if (Hash(k, i + 20) < 0.4f) continue;
      float rad = 0.7f + Hash(k, i) * 0.6f;
      r.FillCircle(at, rad, l.far);
      r.FillCircle(at + Vector2(rad * 0.8f, -rad * 0.3f), rad * 0.7f, l.far);
    }
  }
  p = l.nearParallax;
  constexpr float kVineStep = 7;
  for (int i = -3; i <= 3; ++i) {
    float x = i * 2.3f + (Hash(i, 7) - 0.5f);
    // The spare row above matters here: a vine hangs up to 5.5 units below its top, so one that
    // starts off screen can still reach into view.
    for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / kVineStep)) - 1; k <= v.LayerTop(p) / kVineStep + 1; ++k) {
      if (Hash(i, k + 40) < 0.45f) continue;
      float top = k * kVineStep + Hash(k, i + 9) * 3, len = 2.5f + Hash(i, k) * 3;
      Vector2 a = v.Place({x, top}, p), b = v.Place({x + 0.3f, top - len}, p);
      r.DrawLine(a, b, l.near, 0.08f);
      for (int leaf = 1; leaf <= 3; ++leaf) {
        // Leaves sit at about 0.29, 0.57 and 0.86 of the way down, on alternating sides.
        Vector2 q = a + (b - a) * (leaf / 3.5f);
        r.FillCircle(q + Vector2(leaf % 2 ? 0.14f : -0.14f, 0), 0.16f, l.near);
      }
      Vector2 fly = v.Place({x + 0.9f, top - len * Hash(k, i)}, p);
      r.FillCircle(fly, 0.07f, WithAlpha(l.accent, 0.8f));
    }
  }
}

// City: far towers with lit windows, near fire-escape girders.
void Backdrop::DrawSkyline(engine::Renderer& r, const BackdropView& v) {
  const LevelLook& l = *look_;
  float p = l.farParallax;
  for (int i = -3; i <= 3; ++i) {
    float x = i * 2.2f + (Hash(i, 3) - 0.5f) * 0.6f, w = 1.4f + Hash(i, 4) * 0.6f;
    r.FillRect(v.Place({x, v.LayerBottom(p) + v.halfHeight}, p), {w, 2 * v.halfHeight}, 0, l.far);
    // Window rows: one unit apart, about a third lit.
    for (int k = static_cast<int>(std::floor(v.LayerBottom(p))); k <= v.LayerTop(p); ++k) {
      for (int col = 0; col < 3; ++col) {
        float wx = x - w * 0.3f + col * w * 0.3f;
        // Towers are 7 numbers apart, so their three columns never share one: tower 0 uses 0 to 2,
        // tower 1 uses 7 to 9.
        bool lit = Hash(i * 7 + col, k) < 0.18f;
        // Unlit windows show only where k + col is even, a checkerboard. The test is for nonzero,
        // as % gives -1 on odd negative rows.
        if (!lit && (k + col) % 2) continue;
        Color c = lit ? WithAlpha(l.accent, 0.45f) : Shade(l.far, 1.05f);
        // At 0.34 tall in the middle of a row one unit high, a window never leaves its row, so
        // this loop needs no spare rows.
        r.FillRect(v.Place({wx, k + 0.5f}, p), {0.22f, 0.34f}, 0, c);
      }
    }
  }
  p = l.nearParallax;
  constexpr float kStep = 6;
  for (int side = -1; side <= 1; side += 2) {
    // halfWidth includes the one-unit margin, so with the camera at x 0 the girder stands 0.6
    // inside the visible edge.
    float x = side * (v.halfWidth - 1.6f);
    r.FillRect(v.Place({x, v.LayerBottom(p) + v.halfHeight}, p), {0.12f, 2 * v.halfHeight}, 0, l.near);
    for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / kStep)) - 1; k <= v.LayerTop(p) / kStep + 1; ++k) {
      Vector2 a = v.Place({x - 1.2f, k * kStep}, p), b = v.Place({x + 1.2f, k * kStep}, p);
      r.FillRect((a + b) * 0.5f, {2.4f, 0.14f}, 0, l.near);
      // The brace climbs 2.4 over the platform's 2.4 width, from its left end to above its right
      // end.
      r.DrawLine(a, v.Place({x + 1.2f, k * kStep + 2.4f}, p), l.near, 0.07f);
    }
  }
}

// Railroad: a far steel trestle, near signal lamps on their posts.
void Backdrop::DrawRails(engine::Renderer& r, const BackdropView& v) {
  const LevelLook& l = *look_;
  float p = l.farParallax;
  constexpr float kBay = 3;
  for (int side = -1; side <= 1; side += 2) {
    // The two trestles are centred on -1.8 and 1.8, with posts at -3, -0.6, 0.6 and 3.
    float x0 = side * 1.8f - 1.2f, x1 = side * 1.8f + 1.2f;
    for (float x : {x0, x1}) r.FillRect(v.Place({x, v.LayerBottom(p) + v.halfHeight}, p), {0.22f, 2 * v.halfHeight}, 0, l.far);
    for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / kBay)) - 1; k <= v.LayerTop(p) / kBay + 1; ++k) {
      float y = k * kBay;
      // The two diagonals cross between the posts and end where the next bay's begin, so the
      // lattice has no gaps.
      r.DrawLine(v.Place({x0, y}, p), v.Place({x1, y + kBay}, p), l.far, 0.09f);
      r.DrawLine(v.Place({x1, y}, p), v.Place({x0, y + kBay}, p), l.far, 0.09f);
      r.FillRect(v.Place({side * 1.8f, y}, p), {2.6f, 0.16f}, 0, l.far);
    }
  }
  p = l.nearParallax;
  constexpr float kStep = 8;
  for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / kStep)) - 1; k <= v.LayerTop(p) / kStep + 1; ++k) {
    // The row number alone picks the side, so a signal does not jump across as the camera moves.
    float side = Hash(k, 5) < 0.5f ? -1.0f : 1.0f;
    float x = side * (v.halfWidth - 2.0f), y = k * kStep + Hash(k, 6) * 3;
    // The post runs from y - 3 up to y; the lamp box, drawn next, covers its top from y - 0.2 to y
    // + 0.6.
    r.FillRect(v.Place({x, y - 1.5f}, p), {0.14f, 3}, 0, l.near);
    r.FillRect(v.Place({x, y + 0.2f}, p), {0.5f, 0.8f}, 0, l.near);
    r.FillCircle(v.Place({x, y + 0.4f}, p), 0.13f, l.accent);
    // A faint wider disc over the lit lamp makes its glow; the dull lamp below it has none.
    r.FillCircle(v.Place({x, y + 0.4f}, p), 0.3f, WithAlpha(l.accent, 0.18f));
    r.FillCircle(v.Place({x, y}, p), 0.1f, Shade(l.near, 1.3f));
  }
}

// Tutorials: a calm gradient with a few soft lights drifting far behind.
void Backdrop::DrawPlain(engine::Renderer& r, const BackdropView& v) {
  const LevelLook& l = *look_;
  float p = l.farParallax;
  constexpr float kStep = 4;
  for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / kStep)) - 1; k <= v.LayerTop(p) / kStep + 1; ++k) {
    for (int i = 0; i < 2; ++i) {
      // The height offset spans a whole row, so the lights show no regular spacing.
      float x = (Hash(k, i) - 0.5f) * 2 * v.halfWidth, y = k * kStep + Hash(i, k) * kStep;
      float rad = 0.8f + Hash(k + 3, i) * 1.4f;
      r.FillCircle(v.Place({x, y}, p), rad, WithAlpha(l.far, 0.12f));
    }
  }
  p = l.nearParallax;
  for (int k = static_cast<int>(std::floor(v.LayerBottom(p) / 6)) - 1; k <= v.LayerTop(p) / 6 + 1; ++k) {
    // Scaled to the view's width, so the dots spread from edge to edge on wide and narrow screens
    // alike.
    float x = (Hash(k, 11) - 0.5f) * 2 * v.halfWidth;
    r.FillCircle(v.Place({x, k * 6.0f}, p), 0.09f, WithAlpha(l.accent, 0.6f));
  }
}

// Asks the level's own backdrop first, through bg, because that object may no longer sit under the
// level and may carry a look of its own. Without one the level's environmentType decides, and
// outside a level it is jungle.
LevelLook LookOfLevelAround(const engine::GameObject& inside) {
  if (auto info = inside.GetComponentInParent<LevelInfo>()) {
    if (info->bg) {
      if (auto b = info->bg->gameObject().GetComponent<Backdrop>()) return b->Look();
    }
    return LevelLook::Named(engine::EnumName(info->environmentType));
  }
  return LevelLook::Named("jungle");
}
