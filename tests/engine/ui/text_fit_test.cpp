// A best-fit label shrinks to its rectangle's width and never grows; a plain
// one keeps its size whatever it holds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {
// Glyphs 0.6 em wide, the window at the reference size.
struct MonospaceBackend : RenderBackend {
  Vector2 outputSize() const override { return Renderer::kReferenceSize; }
  void Begin(Color, Rect, Color) override {}
  void Triangles(const Vertex*, int, const Sprite*) override {}
  void Text(const TextDraw&) override {}
  Vector2 MeasureText(const std::string&, int pixelSize, const std::string& text) override {
    return {pixelSize * 0.6f * text.size(), pixelSize * 1.2f};
  }
  void Present() override {}
};
}  // namespace

TEST(TextFit, ABestFitLabelShrinksToItsWidthAndNeverGrows) {
  Renderer r(std::make_unique<MonospaceBackend>());
  r.SetSpace(DrawSpace::Screen);
  engine::Text label;
  label.fontSize = 100;
  struct Case {
    const char* text;
    bool bestFit;
    float width, want;
  } cases[] = {
      {"LEVEL 5", true, 600, 100},       // 420 px wide: fits, keeps its size
      {"LEVEL 1000", true, 420, 70},     // 600 px into 420: shrinks to 70 %
      {"LEVEL 1000", false, 420, 100},   // without best fit it overflows as set
      {"", true, 420, 100},              // nothing to measure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label.text = c.text;
    label.bestFit = c.bestFit;
    EXPECT_NEAR(label.FittedSize(r, c.width), c.want, 0.01f);
  }
}
