/*
 * Checks the layout arithmetic of rectangles, safe-area anchors and image fills against results
 * worked out by hand. The first two tests go from anchors, pivot, position and size to a
 * rectangle, once through the bare function and once through live objects nested under a canvas.
 * The fill tests look at the triangles produced in a unit square, judging them by total area and
 * by where their points lie. Coordinates grow to the right and upward throughout, so a top anchor
 * has y 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_fill.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

using namespace engine;

namespace {
// A failure is reported at these lines rather than at the caller's, so table-driven tests need a
// SCOPED_TRACE to tell which case broke.
void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// Sums half the absolute cross product of each triple of points, so winding does not matter.
// Overlapping triangles count twice, which makes a fill that covers a spot two times come out too
// large. An empty list gives 0.
float Area(const std::vector<Vector2>& t) {
  float a = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
    a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}
}  // namespace

TEST(RectTransformLayout, AnchorsPivotsPositionsAndSizes) {
  // The parent starts away from the origin so that a forgotten offset shows. For the centred case
  // the anchor lies at 100 + 0.5 * 1000 = 600 and 200 + 0.5 * 2000 = 1200; taking off half the
  // size, 100 and 50, gives 500 and 1150.
  const Rect parent{100, 200, 1000, 2000};
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect want;
  } cases[] = {
      {"point anchor at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 1150, 200, 100}},
      {"top-left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {120, 2070, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {120, 230, 960, 1940}},
      {"stretched across the top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 150}, {100, 2040, 1000, 150}},
      {"pivot right, moved left", {1, 0}, {1, 0}, {1, 0}, {-50, 60}, {300, 80}, {750, 260, 300, 80}},
      {"anchors in the middle half", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {10, 10}, {0, 0}, {360, 710, 500, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRect(RectTransform::Layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size), c.want);
  }
}

TEST(RectTransformLayout, NestedElementsFollowTheirParentsAndTheCanvasIsTheScreen) {
  Runtime rt;
  GameObject& canvas = rt.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = rt.CreateObject("Panel", &canvas.transform());
  auto& p = panel.AddComponent<RectTransform>();
  // Across, the panel spans 1080 - 80 = 1000 and is centred on 540, so it starts at 40. Its height
  // is half of 2340.
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 0.5f};
  p.sizeDelta = {-80, 0};
  GameObject& child = rt.CreateObject("Child", &panel.transform());
  auto& c = child.AddComponent<RectTransform>();
  // Anchor and pivot are both the top right corner, so the child's corner meets the panel's at
  // (1040, 1170) and its origin is (940, 1120).
  c.anchorMin = c.anchorMax = {1, 1};
  c.pivot = {1, 1};
  c.sizeDelta = {100, 50};
  // No frame has run yet; the rectangles must be right as soon as the fields are set.
  ExpectRect(p.rect(), {40, 0, 1000, 1170});
  ExpectRect(c.rect(), {940, 1120, 100, 50});
  // A plain object in between passes its parent's rectangle on.
  GameObject& group = rt.CreateObject("Group", &panel.transform());
  child.transform().SetParent(&group.transform(), false);
  ExpectRect(c.rect(), {940, 1120, 100, 50});
  // Scale shrinks about the pivot.
  child.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The pivot corner (1040, 1170) stays put while the size halves: 1040 - 50 = 990 and 1170 - 25 =
  // 1145.
  ExpectRect(c.rect(), {990, 1145, 50, 25});
}

TEST(SafeArea, AnchorsAreTheSafeRectangleAsFractionsOfTheScreen) {
  // The lower edge is 100 / 2340 = 0.0427 and the upper one (100 + 2100) / 2340 = 0.9402. The
  // tolerance matches the four digits written here.
  AnchorPair a = SafeAreaAnchors({0, 100, 1080, 2100}, {1080, 2340});
  EXPECT_FLOAT_EQ(a.min.x, 0);
  EXPECT_NEAR(a.min.y, 0.0427f, 5e-5f);
  EXPECT_FLOAT_EQ(a.max.x, 1);
  EXPECT_NEAR(a.max.y, 0.9402f, 5e-5f);
}

TEST(ImageFill, BarsCoverTheirShareFromTheirOrigin) {
  // The same vector serves every call, so a fill has to replace what it finds there; appended
  // triangles would double the area in the second check.
  std::vector<Vector2> t;
  FillTriangles(FillMethod::Horizontal, 0, 0.3f, true, t);
  EXPECT_NEAR(Area(t), 0.3f, 1e-5f);
  for (Vector2 p : t) EXPECT_LE(p.x, 0.3f + 1e-6f);
  FillTriangles(FillMethod::Horizontal, 1, 0.3f, true, t);
  EXPECT_NEAR(Area(t), 0.3f, 1e-5f);
  // Area cannot tell which side was filled, the points can: from origin 1 a share of 0.3 starts at
  // 1 - 0.3 = 0.7.
  for (Vector2 p : t) EXPECT_GE(p.x, 0.7f - 1e-6f);
  FillTriangles(FillMethod::Vertical, 1, 0.6f, true, t);
  EXPECT_NEAR(Area(t), 0.6f, 1e-5f);
  for (Vector2 p : t) EXPECT_GE(p.y, 0.4f - 1e-6f);
  // Out-of-range amounts clamp.
  FillTriangles(FillMethod::Vertical, 0, 1.7f, true, t);
  EXPECT_NEAR(Area(t), 1.0f, 1e-5f);
  FillTriangles(FillMethod::Horizontal, 0, -0.2f, true, t);
  EXPECT_TRUE(t.empty());
}

TEST(ImageFill, RadialSweepsFromItsOriginInItsDirection) {
  // At multiples of an eighth of a turn the covered area equals the amount, because the rays from
  // the centre then meet the square's corners and edge midpoints. An eighth clockwise from the top
  // is the triangle (0.5, 0.5), (0.5, 1), (1, 1) with area 0.125.
  struct Case {
    const char* what;
    int origin;
    bool clockwise;
    float amount, area;
    Vector2 inside;   // a point the fill covers
    Vector2 outside;  // one it does not
  } cases[] = {
      {"quarter from the top, clockwise", 2, true, 0.25f, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
      {"quarter from the top, counter-clockwise", 2, false, 0.25f, 0.25f, {0.2f, 0.8f}, {0.8f, 0.8f}},
      {"eighth from the top, clockwise", 2, true, 0.125f, 0.125f, {0.6f, 0.9f}, {0.9f, 0.6f}},
      {"half from the bottom, clockwise", 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {"three quarters from the right, counter-clockwise", 1, false, 0.75f, 0.75f, {0.2f, 0.2f}, {0.8f, 0.2f}},
      {"full", 3, true, 1.0f, 1.0f, {0.1f, 0.1f}, {2, 2}},
  };
  // A point is inside a triangle when it lies on the same side of all three edges. Accepting
  // either sign makes the test independent of winding, and a point exactly on an edge counts as
  // covered.
  auto covers = [](const std::vector<Vector2>& t, Vector2 p) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      auto side = [](Vector2 a, Vector2 b, Vector2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
      float d1 = side(t[i], t[i + 1], p), d2 = side(t[i + 1], t[i + 2], p), d3 = side(t[i + 2], t[i], p);
      if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
  };
  std::vector<Vector2> t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillTriangles(FillMethod::Radial360, c.origin, c.amount, c.clockwise, t);
    EXPECT_NEAR(Area(t), c.area, 1e-4f);
    EXPECT_TRUE(covers(t, c.inside));
    EXPECT_FALSE(covers(t, c.outside));
  }
}
