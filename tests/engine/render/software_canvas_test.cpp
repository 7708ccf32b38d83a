#include <gtest/gtest.h>

#include "engine/render/software_canvas.h"

using namespace engine;

namespace {
constexpr uint32_t kBlack = 0xFF000000u;

Vertex At(float x, float y, Color c = Color::white(), Vector2 uv = {}) { return {{x, y}, c, uv}; }

int Count(const SoftwareCanvas& c, uint32_t pixel) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.At(x, y) == pixel;
  return n;
}
}  // namespace

TEST(SoftwareCanvas, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  // A see-through quad in two halves, and a fan of five slices: every pixel
  // blended exactly once shows one colour; a gap or a double cover shows another.
  SoftwareCanvas c;
  c.Resize(40, 40);
  Color half{1, 1, 1, 0.5f};
  c.Triangle(At(3.3f, 2.7f, half), At(31.6f, 5.1f, half), At(28.2f, 33.9f, half));
  c.Triangle(At(3.3f, 2.7f, half), At(28.2f, 33.9f, half), At(4.4f, 30.2f, half));
  uint32_t once = c.At(15, 15);
  EXPECT_NE(once, kBlack);
  int covered = 40 * 40 - Count(c, kBlack);
  EXPECT_EQ(Count(c, once), covered);
  // The quad's area is 736.8 pixels; coverage goes by pixel centres.
  EXPECT_NEAR(covered, 737, 15);

  c.Resize(40, 40);
  Vector2 centre{20.3f, 19.6f};
  Vector2 rim[6] = {{38, 20}, {29, 36}, {9, 37}, {2, 18}, {12, 3}, {33, 4}};
  for (int i = 0; i < 6; ++i) c.Triangle(At(centre.x, centre.y, half), At(rim[i].x, rim[i].y, half), At(rim[(i + 1) % 6].x, rim[(i + 1) % 6].y, half));
  EXPECT_EQ(Count(c, c.At(20, 20)), 40 * 40 - Count(c, kBlack));
}

TEST(SoftwareCanvas, ALongThinSliverCoversItsOwnPixelsOnly) {
  SoftwareCanvas c;
  c.Resize(200, 300);
  // A 2-pixel-wide line from corner to corner as two triangles.
  Vector2 a{10, 10}, b{190, 290};
  Vector2 n = Vector2(-(b - a).y, (b - a).x).normalized();
  Vertex q[4] = {At((a + n).x, (a + n).y), At((b + n).x, (b + n).y), At((b - n).x, (b - n).y), At((a - n).x, (a - n).y)};
  c.Triangle(q[0], q[1], q[2]);
  c.Triangle(q[0], q[2], q[3]);
  float length = (b - a).magnitude();
  EXPECT_NEAR(Count(c, 0xFFFFFFFFu), 2 * length, 0.05f * 2 * length);
}

TEST(SoftwareCanvas, DrawingStaysInsideTheClipAndTheCanvas) {
  SoftwareCanvas c;
  c.Resize(20, 20);
  c.SetClip(5, 5, 15, 15);
  c.Triangle(At(-50, -50), At(80, -50), At(-50, 80));  // far past every edge
  c.FillRect(-10, -10, 30, 30, {1, 0, 0, 1});
  EXPECT_EQ(Count(c, 0xFFFF0000u), 100);
  EXPECT_EQ(c.At(4, 10), kBlack);
  EXPECT_EQ(c.At(15, 10), kBlack);
  c.ClearClip();
  c.FillRect(-10, 18, 30, 30, {0, 0, 1, 1});
  EXPECT_EQ(Count(c, 0xFF0000FFu), 40);
}

TEST(SoftwareCanvas, TexturedTrianglesSampleTheImageAndTakeTheTint) {
  // A 2 x 2 image over an 8 x 8 square: each texel fills one quarter, times the tint.
  const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu};
  PixelImage image{texels, 2, 2, 2};
  SoftwareCanvas c;
  c.Resize(8, 8);
  Color tint{1, 1, 0.5f, 1};
  Vertex q[4] = {At(0, 0, tint, {0, 0}), At(8, 0, tint, {1, 0}), At(8, 8, tint, {1, 1}), At(0, 8, tint, {0, 1})};
  c.Triangle(q[0], q[1], q[2], &image);
  c.Triangle(q[0], q[2], q[3], &image);
  EXPECT_EQ(c.At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(c.At(6, 2), 0xFF00FF00u);
  EXPECT_EQ(c.At(2, 6) & 0xFFFFFFu, 0x000080u);  // blue halved by the tint
  EXPECT_EQ(c.At(6, 6), kBlack);                  // a clear texel leaves the frame as it was
}

TEST(SoftwareCanvas, BlitsBlendTheTintedImageAndClipAtTheEdges) {
  const uint32_t glyph[4] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu};
  SoftwareCanvas c;
  c.Resize(4, 4);
  c.Blit({glyph, 2, 2, 2}, -1, 3, {0, 1, 0, 1});  // only its top right texel lands, at (0, 3)
  EXPECT_EQ(c.At(0, 3), 0xFF008000u);             // half of green over black
  EXPECT_EQ(Count(c, kBlack), 15);
  c.Blit({glyph, 2, 2, 2}, 2, 0, {1, 1, 1, 1});
  EXPECT_EQ(c.At(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(c.At(2, 1), kBlack);
  EXPECT_EQ(c.At(3, 1), 0xFFFFFFFFu);
}
