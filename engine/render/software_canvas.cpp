/*
 * Fills rectangles, triangles and images into 32-bit pixel memory, blending over what is there.
 * The drawing calls cut their area to the clip and then write row by row, through Span for a
 * single colour or texel by texel for an image. Resize and Target choose the memory and reset the
 * clip, so SetClip has to come after them. Blending is done in integers, with alpha widened to
 * 0..256 so that 256 replaces the pixel.
 */
#include "engine/render/software_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint32_t Channel(float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// 0..255 to 0..256, so full alpha replaces exactly.
uint32_t Alpha256(uint32_t a) { return a + (a >> 7); }

// src's colour over dst with alpha a (0..256); the frame itself stays opaque.
uint32_t Over(uint32_t dst, uint32_t src, uint32_t a) {
  // Red and blue share one multiplication: each product is at most 255 * 256, which fits its 16
  // bits, so blue cannot carry into red.
  uint32_t rb = ((src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * (256 - a)) >> 8;
  uint32_t g = ((src & 0x00FF00u) * a + (dst & 0x00FF00u) * (256 - a)) >> 8;
  return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// A texel tinted: channels multiplied, 0xAARRGGBB in and out.
uint32_t Tint(uint32_t texel, uint32_t tint) {
  // Adding 255 before the shift keeps the ends exact: 255 * 255 gives 255, 0 gives 0, and a tint
  // channel of 255 leaves the texel's channel unchanged.
  auto mul = [](uint32_t x, uint32_t y) { return (x * y + 255) >> 8; };
  uint32_t a = mul(texel >> 24, tint >> 24), r = mul((texel >> 16) & 0xFF, (tint >> 16) & 0xFF);
  uint32_t g = mul((texel >> 8) & 0xFF, (tint >> 8) & 0xFF), b = mul(texel & 0xFF, tint & 0xFF);
  return a << 24 | r << 16 | g << 8 | b;
}

// An edge from p to q (p above q): where it crosses a row's centre line. Both
// triangles sharing an edge work it out from the same two points in the same
// order, so they agree on it to the bit.
struct Edge {
  Vector2 p;
  float dxdy;
  Edge(Vector2 top, Vector2 bottom) : p(top), dxdy(bottom.y > top.y ? (bottom.x - top.x) / (bottom.y - top.y) : 0) {}
  float X(float yc) const { return p.x + (yc - p.y) * dxdy; }
};

// The first pixel whose centre is at or right of x (or below, for rows).
int FirstCentreAtOrAfter(float x) { return static_cast<int>(std::ceil(x - 0.5f)); }
}  // namespace

uint32_t PackColor(Color c) {
  return Channel(c.a) << 24 | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
}

void SoftwareCanvas::Resize(int width, int height) {
  own_.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0xFF000000u);
  Target(own_.data(), width, height, width);
}

void SoftwareCanvas::Target(uint32_t* pixels, int width, int height, int pitch) {
  data_ = pixels;
  // Null pixels give a canvas of size 0, whose empty clip lets the drawing calls write nothing.
  width_ = pixels ? std::max(width, 0) : 0, height_ = pixels ? std::max(height, 0) : 0, pitch_ = pitch;
  ClearClip();
}

void SoftwareCanvas::SetClip(int x0, int y0, int x1, int y1) {
  // The low side is set first because it bounds the high one: a reversed rectangle becomes an
  // empty clip, not a negative one.
  clipX0_ = std::clamp(x0, 0, width_), clipX1_ = std::clamp(x1, clipX0_, width_);
  clipY0_ = std::clamp(y0, 0, height_), clipY1_ = std::clamp(y1, clipY0_, height_);
}

void SoftwareCanvas::Span(int y, int x0, int x1, uint32_t color) {
  uint32_t* row = Row(y);
  uint32_t a = Alpha256(color >> 24);
  // Opaque colours are stored without reading the old pixels.
  if (a >= 256) {
    std::fill(row + x0, row + x1, color | 0xFF000000u);
    return;
  }
  for (int x = x0; x < x1; ++x) row[x] = Over(row[x], color, a);
}

void SoftwareCanvas::FillRect(int x0, int y0, int x1, int y1, Color color) {
  uint32_t c = PackColor(color);
  if ((c >> 24) == 0) return;
  x0 = std::max(x0, clipX0_), x1 = std::min(x1, clipX1_);
  y0 = std::max(y0, clipY0_), y1 = std::min(y1, clipY1_);
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) Span(y, x0, x1, c);
}

void SoftwareCanvas::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const PixelImage* image) {
  const Vertex* v[3] = {&a, &b, &c};
  auto above = [](const Vertex* p, const Vertex* q) { return p->position.y < q->position.y; };
  // Three compare-and-swap steps sort the corners from top to bottom; only pointers move. The
  // colour below still comes from a, the caller's first vertex, not from the topmost one.
  if (above(v[1], v[0])) std::swap(v[0], v[1]);
  if (above(v[2], v[1])) std::swap(v[1], v[2]);
  if (above(v[1], v[0])) std::swap(v[0], v[1]);
  Vector2 p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
  // Twice the signed area. Its sign depends on the winding, which needs no special case: it
  // cancels in the divisions below, and the row ends are ordered by min and max.
  float area2 = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(std::abs(area2) > 1e-6f)) return;  // no area (or not a number): nothing to cover
  int yStart = std::max(clipY0_, FirstCentreAtOrAfter(p0.y)), yEnd = std::min(clipY1_, FirstCentreAtOrAfter(p2.y));
  uint32_t color = PackColor(a.color);
  if (yStart >= yEnd || (color >> 24) == 0) return;

  // Texture coordinates as planes over the screen: u = u0 + dudx (x - x0) + dudy (y - y0).
  float u0 = 0, dudx = 0, dudy = 0, w0 = 0, dwdx = 0, dwdy = 0;
  if (image) {
    Vector2 t0 = v[0]->uv, t1 = v[1]->uv, t2 = v[2]->uv;
    u0 = t0.x, w0 = t0.y;
    // For corners (0,0), (4,0), (0,4) with uv (0,0), (1,0), (0,1), area2 is 16, dudx is 4 / 16 =
    // 0.25 and dudy is 0: u grows by a quarter per pixel to the right.
    dudx = ((t1.x - t0.x) * (p2.y - p0.y) - (t2.x - t0.x) * (p1.y - p0.y)) / area2;
    dudy = ((t2.x - t0.x) * (p1.x - p0.x) - (t1.x - t0.x) * (p2.x - p0.x)) / area2;
    dwdx = ((t1.y - t0.y) * (p2.y - p0.y) - (t2.y - t0.y) * (p1.y - p0.y)) / area2;
    dwdy = ((t2.y - t0.y) * (p1.x - p0.x) - (t1.y - t0.y) * (p2.x - p0.x)) / area2;
  }
  bool white = (color & 0xFFFFFFu) == 0xFFFFFFu;
  Edge longEdge(p0, p2), upper(p0, p1), lower(p1, p2);
  for (int y = yStart; y < yEnd; ++y) {
    float yc = y + 0.5f;
    // The long edge spans all rows; the other side changes from the upper to the lower edge at the
    // middle corner. With the corners (0,0), (4,0), (0,4), row 0 has its centre at 0.5 and runs
    // from 0 to 3.5, so it covers pixels 0 to 2.
    float xa = longEdge.X(yc), xb = yc < p1.y ? upper.X(yc) : lower.X(yc);
    int x0 = std::max(clipX0_, FirstCentreAtOrAfter(std::min(xa, xb)));
    int x1 = std::min(clipX1_, FirstCentreAtOrAfter(std::max(xa, xb)));
    if (x0 >= x1) continue;
    if (!image) {
      Span(y, x0, x1, color);
      continue;
    }
    uint32_t* row = Row(y);
    // Worked out afresh at each row's first visible pixel centre, so clipping does not shift the
    // texture and rounding from the steps does not build up between rows.
    float u = u0 + dudx * (x0 + 0.5f - p0.x) + dudy * (yc - p0.y);
    float w = w0 + dwdx * (x0 + 0.5f - p0.x) + dwdy * (yc - p0.y);
    for (int x = x0; x < x1; ++x, u += dudx, w += dwdx) {
      // The clamp keeps rounding and a coordinate of 1 inside the image: u = 1 at width 16 gives
      // 16, drawn as texel 15.
      int tx = std::clamp(static_cast<int>(u * image->width), 0, image->width - 1);
      int ty = std::clamp(static_cast<int>(w * image->height), 0, image->height - 1);
      uint32_t t = image->pixels[static_cast<size_t>(ty) * image->pitch + tx];
      // Skipped for opaque white, where Tint would return the texel unchanged.
      if (!white || (color >> 24) != 0xFF) t = Tint(t, color);
      uint32_t alpha = Alpha256(t >> 24);
      if (alpha) row[x] = Over(row[x], t, alpha);
    }
  }
}

void SoftwareCanvas::Blit(const PixelImage& image, int x, int y, Color tint) {
  uint32_t color = PackColor(tint);
  if ((color >> 24) == 0) return;
  int x0 = std::max(x, clipX0_), x1 = std::min(x + image.width, clipX1_);
  int y0 = std::max(y, clipY0_), y1 = std::min(y + image.height, clipY1_);
  for (int py = y0; py < y1; ++py) {
    // Shifted by -x so that canvas columns index it directly: for an image at x = 10, px = 12
    // reads image column 2.
    const uint32_t* src = image.pixels + static_cast<size_t>(py - y) * image.pitch - x;
    uint32_t* row = Row(py);
    for (int px = x0; px < x1; ++px) {
      uint32_t t = Tint(src[px], color);
      uint32_t alpha = Alpha256(t >> 24);
      if (alpha) row[px] = Over(row[px], t, alpha);
    }
  }
}

}  // namespace engine
