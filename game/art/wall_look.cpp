/*
 * Paints a box-shaped piece of level in layers, each covering part of the one before: outline,
 * body, shading, texture, then the lit top with its trim. Draw works out the full box and the part
 * the camera sees. Texture patterns are laid out from the full box, so they stay fixed to the wall
 * while the camera moves, and the visible part only decides what is worth drawing. The look comes
 * from the level around the object at the first draw and is kept from then on.
 */
#include "game/art/wall_look.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "game/art/backdrop.h"

using engine::Color;
using engine::Vector2;

static engine::Registration<WallLook> wallLookReg("WallLook", [](auto& f) {
  f.Field("size", &WallLook::size);
  engine::DrawOrderFields(f);
});

namespace {
struct Box {
  float x0, y0, x1, y1;
  Vector2 center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

void Fill(engine::Renderer& r, float x0, float y0, float x1, float y1, Color c) {
  // Callers cut strips against the visible part, which can turn a span inside out, as when the
  // shadowed bottom lies below the camera. Such strips are dropped here, so callers need no test
  // of their own.
  if (x1 <= x0 || y1 <= y0) return;
  r.FillRect({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}, 0, c);
}

// The part of the box the camera sees, so long walls cost only what shows.
Box Visible(const Box& b, const engine::Renderer& r) {
  const engine::CameraView& cam = r.camera();
  Vector2 ref = r.referenceSize();
  // The extra unit puts cut edges outside the picture. With orthographicSize 5 and a 16:9
  // reference, hw is 5 * 16 / 9 + 1, about 9.9.
  float hh = cam.orthographicSize + 1, hw = cam.orthographicSize * ref.x / ref.y + 1;
  return {std::max(b.x0, cam.position.x - hw), std::max(b.y0, cam.position.y - hh),
          std::min(b.x1, cam.position.x + hw), std::min(b.y1, cam.position.y + hh)};
}

void Bricks(engine::Renderer& r, const Box& b, const Box& vis, Color mortar) {
  constexpr float kRow = 0.35f, kBrick = 0.8f, kLine = 0.04f;
  for (float y = b.y0 + kRow; y < b.y1 - 0.05f; y += kRow) {
    if (y < vis.y0 - kRow || y > vis.y1 + kRow) continue;
    Fill(r, vis.x0, y - kLine * 0.5f, vis.x1, y + kLine * 0.5f, mortar);
    // Rounding recovers the row number because y gathers float error from repeated addition. Odd
    // rows shift by half a brick: the first joint is 1.2 from the left edge in row 1 and 0.8 in
    // row 2.
    int row = static_cast<int>(std::lround((y - b.y0) / kRow));
    float shift = (row % 2) * kBrick * 0.5f;
    for (float x = b.x0 + shift + kBrick; x < b.x1; x += kBrick) {
      if (x < vis.x0 || x > vis.x1) continue;
      Fill(r, x - kLine * 0.5f, y, x + kLine * 0.5f, std::min(y + kRow, b.y1), mortar);
    }
  }
}

void Stones(engine::Renderer& r, const Box& b, const Box& vis, Color c) {
  constexpr float kStep = 0.9f;
  for (float x = b.x0 + 0.3f; x < b.x1 - 0.2f; x += kStep) {
    for (float y = b.y0 + 0.35f; y < b.y1 - 0.3f; y += kStep) {
      // The margin of 1 covers the offset below plus the stone's radius, so a stone doesn't pop in
      // at the edge of the view.
      if (x < vis.x0 - 1 || x > vis.x1 + 1 || y < vis.y0 - 1 || y > vis.y1 + 1) continue;
      // The scatter is computed from the grid position instead of a random source, so a stone
      // lands in the same place every frame. jx stays below 0.4 and jy below 0.3, which keeps the
      // radius between 0.1 and 0.19.
      float jx = std::fmod(std::fabs(x * 7.13f + y * 3.7f), 0.4f), jy = std::fmod(std::fabs(x * 2.9f + y * 5.3f), 0.3f);
      r.FillCircle({std::min(x + jx, b.x1 - 0.15f), std::min(y + jy, b.y1 - 0.2f)}, 0.1f + jy * 0.3f, c);
    }
  }
}

void Rivets(engine::Renderer& r, const Box& b, const Box& vis, Color c) {
  constexpr float kPlate = 1.5f;
  // Seams cross the longer side; a square box takes the horizontal branch.
  bool tall = b.height() > b.width();
  if (tall) {
    for (float y = b.y0 + kPlate; y < b.y1; y += kPlate) {
      if (y < vis.y0 || y > vis.y1) continue;
      Fill(r, b.x0, y - 0.025f, b.x1, y + 0.025f, c);
      for (float x : {b.x0 + 0.18f, b.x1 - 0.18f}) r.FillCircle({x, y + 0.15f}, 0.06f, c);
    }
  } else {
    for (float x = b.x0 + kPlate; x < b.x1; x += kPlate) {
      if (x < vis.x0 || x > vis.x1) continue;
      Fill(r, x - 0.025f, b.y0, x + 0.025f, b.y1, c);
      // At a height of 0.4 the two rivets would sit only 0.05 apart and overlap, so boxes that
      // thin get the seam alone.
      if (b.height() > 0.4f) {
        for (float y : {b.y0 + 0.15f, b.y1 - 0.2f}) r.FillCircle({x + 0.15f, y}, 0.05f, c);
      }
    }
  }
}
}  // namespace

void WallLook::Draw(engine::Renderer& r) {
  if (!look_) look_ = LookOfLevelAround(gameObject());
  const LevelLook& l = *look_;
  const engine::Transform& t = transform();
  Vector2 pos = t.position().xy();
  engine::Vector3 s = t.lossyScale();
  // A mirrored object has a negative scale; without fabs its box would be inside out and the
  // visibility test below would skip it.
  Vector2 half{size.x * std::fabs(s.x) * 0.5f, size.y * std::fabs(s.y) * 0.5f};
  Box b{pos.x - half.x, pos.y - half.y, pos.x + half.x, pos.y + half.y};
  Box vis = Visible(b, r);
  if (vis.x1 <= vis.x0 || vis.y1 <= vis.y0) return;

  // Outline, body, then the shadowed underside and the lit top.
  constexpr float kEdge = 0.05f;
  // The outline follows the visible part, not the whole box. Where the camera cuts the wall, this
  // edge falls outside the picture.
  Fill(r, vis.x0 - kEdge, vis.y0 - kEdge, vis.x1 + kEdge, vis.y1 + kEdge, l.outline);
  Fill(r, vis.x0, vis.y0, vis.x1, vis.y1, l.wall);
  // Thin ledges get a thinner shadow so the body still shows: a height of 0.2 gives 0.06, and from
  // 0.6 up it stays at 0.18.
  float shadow = std::min(0.18f, b.height() * 0.3f);
  Fill(r, vis.x0, std::max(vis.y0, b.y0), vis.x1, std::min(vis.y1, b.y0 + shadow), l.wallShadow);
  // Side walls get a shaded inner face, so the room reads as a shaft.
  float side = std::min(0.2f, b.width() * 0.25f);
  if (b.height() > b.width() * 2) {
    Fill(r, b.x0, vis.y0, b.x0 + side, vis.y1, l.wallShadow);
    Fill(r, b.x1 - side, vis.y0, b.x1, vis.y1, Shade(l.wall, 1.08f));
  }

  switch (l.scenery) {
    case Scenery::skyline: Bricks(r, b, vis, l.wallDetail); break;
    case Scenery::canopy: Stones(r, b, vis, l.wallDetail); break;
    case Scenery::rails: Rivets(r, b, vis, l.wallDetail); break;
    case Scenery::plain: break;
  }

  float light = std::min(0.12f, b.height() * 0.25f);
  // When the camera cuts the wall off below its top, vis.y1 is less than b.y1 and the lit edge and
  // trim are skipped.
  if (b.y1 <= vis.y1 + 0.01f) {
    Fill(r, vis.x0, b.y1 - light, vis.x1, b.y1, l.wallLight);
    if (l.scenery == Scenery::canopy) {
      // Moss along the top, hanging in tufts.
      Fill(r, vis.x0, b.y1 - light * 0.5f, vis.x1, b.y1 + 0.04f, l.wallTrim);
      for (float x = b.x0 + 0.25f; x < b.x1 - 0.1f; x += 0.55f) {
        if (x < vis.x0 || x > vis.x1) continue;
        // The tuft size varies with x alone, from 0.08 to just under 0.22, so tufts look uneven
        // yet hold still between frames.
        float drop = 0.08f + std::fmod(std::fabs(x * 3.1f), 0.14f);
        r.FillCircle({x, b.y1 - light * 0.5f - drop * 0.4f}, drop, l.wallTrim);
      }
    } else if (l.scenery == Scenery::rails) {
      Fill(r, vis.x0, b.y1 - light * 0.35f, vis.x1, b.y1, l.wallTrim);
    } else if (l.scenery == Scenery::skyline) {
      // The stripe covers the lower 40% of the lit edge, leaving a light line above it.
      Fill(r, vis.x0, b.y1 - light, vis.x1, b.y1 - light * 0.6f, l.wallTrim);
    }
  }
}
