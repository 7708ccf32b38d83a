/*
 * Drives the renderer through backends that need no display and checks what reaches them.
 * NullRenderBackend keeps the latest frame's vertices, batches and texts, so positions and colours
 * can be read without pixels; one test draws real pixels into an SDL surface instead. A direct
 * frame runs from BeginFrame through space, order and draw calls to EndFrame, and is read only
 * after that. Draw calls take world units or 1080 x 2340 reference pixels with y up, while the
 * recorded vertices are window pixels with y down.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/render/shape_renderer.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {
// The cast is unchecked, so the renderer must really hold a NullRenderBackend; with another
// backend the result is undefined.
NullRenderBackend& NullBackendOf(Renderer& r) { return static_cast<NullRenderBackend&>(r.backend()); }

// The mean of a rectangle's six vertices is its centre: the two triangles share a diagonal, and
// its two ends, counted twice, balance each other. A count of zero would divide by zero.
Vector2 Centroid(const NullRenderBackend::Frame& f, size_t firstVertex, size_t count) {
  Vector2 c;
  for (size_t i = firstVertex; i < firstVertex + count; ++i) c += f.vertices[i].position;
  return c / static_cast<float>(count);
}
}  // namespace

TEST(Renderer, TheReferenceScreenIsScaledToFitAndCentredInTheWindow) {
  Renderer r(std::make_unique<NullRenderBackend>(Vector2{1000, 1000}));
  // Height is the tighter fit: 1000 / 2340 is about 0.427, against 0.926 for the width. The
  // viewport is then 461.5 wide, and half of the remaining 538.5 rounds to a left margin of 269.
  EXPECT_FLOAT_EQ(r.scale(), 1000.0f / 2340);
  Rect v = r.viewport();
  EXPECT_NEAR(v.width, 1080.0f * 1000 / 2340, 1e-3f);
  EXPECT_NEAR(v.x, std::round((1000 - v.width) / 2), 1e-3f);
  EXPECT_FLOAT_EQ(v.y, 0);
  // Window pixels back to the reference screen: the viewport's bottom left is (0, 0).
  Vector2 p = r.WindowToScreenPoint({v.x, v.y + v.height});
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);
}

TEST(Renderer, TheCameraMapsWorldUnitsToTheScreen) {
  Renderer r(std::make_unique<NullRenderBackend>(Vector2{1080, 2340}));
  r.SetCamera({{2, 1}, 10});  // 117 reference pixels per unit
  EXPECT_EQ(r.WorldToScreenPoint({2, 1}), (Vector2{540, 1170}));
  // The camera's 10 is half the visible height, so 2340 / 20 gives 117 pixels per unit. From the
  // camera at (2, 1), this point is 1 unit right and 2 down: +117 and -234.
  Vector2 p = r.WorldToScreenPoint({3, -1});
  EXPECT_NEAR(p.x, 540 + 117, 1e-3f);
  EXPECT_NEAR(p.y, 1170 - 234, 1e-3f);
  Vector2 back = r.ScreenToWorldPoint(p);
  EXPECT_NEAR(back.x, 3, 1e-4f);
  EXPECT_NEAR(back.y, -1, 1e-4f);

  r.BeginFrame(Color::black());
  r.SetSpace(DrawSpace::World);
  r.FillRect({3, -1}, {1, 1}, 0, Color::white());
  r.EndFrame();
  const auto& f = NullBackendOf(r).frame();
  ASSERT_EQ(f.vertices.size(), 6u);
  Vector2 c = Centroid(f, 0, 6);  // window pixels: y down
  EXPECT_NEAR(c.x, 657, 1e-2f);
  // The centre is 936 above the bottom of the screen, which is 2340 - 936 = 1404 below the top.
  EXPECT_NEAR(c.y, 2340 - 936, 1e-2f);
}

TEST(Renderer, DrawsByLayerThenOrderThenDepthThenCallOrder) {
  Renderer r(std::make_unique<NullRenderBackend>());
  r.BeginFrame(Color::black());
  // Every rectangle gets its own colour, so the colours of the recorded vertices reveal the
  // drawing order.
  const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1}, e{1, 0, 1, 1}, ui{0, 1, 1, 1};
  r.SetSpace(DrawSpace::Screen);
  r.SetOrder(-5);
  r.FillRect({0, 0}, {1, 1}, 0, ui);  // screen space lies over the world whatever its layer
  r.SetSpace(DrawSpace::World);
  r.SetOrder(2, 0);
  r.FillRect({0, 0}, {1, 1}, 0, a);
  r.SetOrder(1, 5);
  r.FillRect({0, 0}, {1, 1}, 0, b);
  r.SetOrder(1, 0, 0);
  r.FillRect({0, 0}, {1, 1}, 0, c);
  r.SetOrder(1, 0, 3);  // farther back
  r.FillRect({0, 0}, {1, 1}, 0, d);
  r.SetOrder(1, 0, 0);
  r.FillRect({0, 0}, {1, 1}, 0, e);
  r.EndFrame();
  const auto& f = NullBackendOf(r).frame();
  ASSERT_EQ(f.vertices.size(), 36u);
  std::vector<Color> order;
  // A rectangle is six vertices of one colour, so every sixth vertex stands for one rectangle.
  for (size_t i = 0; i < f.vertices.size(); i += 6) order.push_back(f.vertices[i].color);
  // In layer 1 with order 0, d is farthest back and goes first, while c and e tie and keep their
  // call order. Then come b with order 5, a in layer 2, and ui last although it was called first.
  EXPECT_EQ(order, (std::vector<Color>{d, c, e, b, a, ui}));
  EXPECT_EQ(f.batches.size(), 1u);  // untextured shapes go out as one batch
}

TEST(Renderer, LineWidthsAndTextSizesScaleWithTheWindow) {
  Renderer r(std::make_unique<NullRenderBackend>(Vector2{540, 1170}));  // half the reference size
  r.BeginFrame(Color::black());
  r.SetSpace(DrawSpace::Screen);
  r.DrawLine({100, 100}, {300, 100}, Color::white(), 20);
  r.DrawText("Hi", "DejaVuSans", 64, Color::white(), {0, 2000, 1080, 340}, TextAnchor::MiddleCenter);
  r.EndFrame();
  const auto& f = NullBackendOf(r).frame();
  float top = 1e9f, bottom = -1e9f;
  for (const Vertex& v : f.vertices) top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
  // The line is level, so its vertical extent is its thickness: 20 reference pixels at half scale
  // are 10.
  EXPECT_NEAR(bottom - top, 10, 1e-3f);
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].pixelSize, 32);
  // The text box reaches from 2000 to 2340, the upper edge of the reference screen. Turned to y
  // down and halved, it starts at 0 and is 170 high.
  EXPECT_NEAR(f.texts[0].box.y, 0, 1e-3f);  // the top of the screen
  EXPECT_NEAR(f.texts[0].box.height, 170, 1e-3f);
}

TEST(RenderSystem, DrawsActiveDrawablesThroughTheMainCameraAndTheCanvasOnTop) {
  Runtime rt;
  rt.GetSystem<RenderSystem>().DrawHeadless(true);
  GameObject& cam = rt.CreateObject("Camera");
  cam.AddComponent<Camera>().backgroundColor = {0.5f, 0, 0, 1};
  GameObject& box = rt.CreateObject("Box");
  box.AddComponent<ShapeRenderer>().sortingLayer = 3;
  GameObject& hidden = rt.CreateObject("Hidden");
  hidden.AddComponent<ShapeRenderer>().color = Color::black();
  hidden.SetActive(false);
  GameObject& canvas = rt.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& label = rt.CreateObject("Label", &canvas.transform());
  label.AddComponent<RectTransform>().Stretch();
  label.AddComponent<Text>().text = "score";
  rt.Frame(1.0f / 60);
  // This refers to the backend's own frame, so the last check sees the newer frame without
  // fetching it again.
  auto& f = NullBackendOf(rt.GetSystem<RenderSystem>().renderer()).frame();
  EXPECT_EQ(f.background, (Color{0.5f, 0, 0, 1}));
  ASSERT_EQ(f.vertices.size(), 6u);  // the box only
  EXPECT_EQ(f.vertices[0].color, Color::white());
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, "score");
  rt.Destroy(box);  // gone at the end of the next frame
  // The first frame removes the box only at its end, so a second one is needed to draw without it.
  rt.RunFrames(2, 1.0f / 60);
  EXPECT_TRUE(f.vertices.empty());
}

// The SDL backend on a software renderer drawing into memory: no display needed.
TEST(SdlRenderBackend, ShapesAndTextLandOnThePixelsTheyShould) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 1170, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    // The block ends the backend's life before the SDL renderer it draws with is destroyed below.
    Runtime rt;
    Renderer r(std::make_unique<SdlRenderBackend>(sdl, rt.resources().root() / "fonts"));
    r.BeginFrame({0, 0, 1, 1});
    r.SetSpace(DrawSpace::Screen);
    r.FillCircle({540, 1170}, 100, {1, 0, 0, 1});
    r.DrawLine({0, 200}, {1080, 200}, {0, 1, 0, 1}, 20);
    r.DrawText("WWWW", "DejaVuSans", 80, Color::white(), {0, 2000, 1080, 340}, TextAnchor::MiddleCenter);
    r.EndFrame();
    auto pixel = [&](int x, int y) {
      Uint8 red, green, blue, alpha;
      // Indexing by width and not by pitch relies on rows without padding: 540 pixels of 4 bytes,
      // 2160 bytes a row.
      SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[y * surface->w + x], surface->format, &red, &green, &blue, &alpha);
      return std::array<int, 3>{red, green, blue};
    };
    EXPECT_EQ(pixel(270, 585), (std::array<int, 3>{255, 0, 0}));   // circle centre (half scale)
    EXPECT_EQ(pixel(270 + 45, 585), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(270 + 56, 585), (std::array<int, 3>{0, 0, 255}));  // outside its 50 px radius
    EXPECT_EQ(pixel(10, 1170 - 100), (std::array<int, 3>{0, 255, 0}));  // the line, 10 px thick
    // The line lies 100 pixels above the bottom and covers 95 to 105, so 107 must show the
    // background.
    EXPECT_EQ(pixel(10, 1170 - 107), (std::array<int, 3>{0, 0, 255}));
    int white = 0;
    for (int y = 0; y < 170; ++y) {
      for (int x = 0; x < 540; ++x) white += pixel(x, y) == std::array<int, 3>{255, 255, 255};
    }
    EXPECT_GT(white, 300);  // the text is there, in the top band
  }
  // The software renderer draws into the surface, so it has to go first.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST(RenderSystem, HeadlessFramesDrawNothingUnlessAsked) {
  Runtime rt;
  rt.CreateObject("Camera").AddComponent<Camera>();
  rt.CreateObject("Box").AddComponent<ShapeRenderer>();
  RenderSystem& rs = rt.GetSystem<RenderSystem>();
  auto& backend = NullBackendOf(rs.renderer());
  rt.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(backend.framesPresented(), 0);
  EXPECT_EQ(rs.renderer().lastFrameStats().commands, 0);
  rs.DrawHeadless(true);
  rt.Frame(1.0f / 60);
  // The three earlier frames were skipped, not queued: turning drawing on presents just the one
  // frame that follows.
  EXPECT_EQ(backend.framesPresented(), 1);
  EXPECT_EQ(backend.frame().vertices.size(), 6u);
}
