#pragma once
// Renderer: the one drawing interface of the engine. Calls go into a list for
// the frame, each with a sort key (space, layer, order, depth, submission), and
// EndFrame hands them to the backend in that order, batching triangles.
//
// Two coordinate spaces:
//  - screen: pixels of the portrait reference screen (1080 x 2340 by default),
//    origin bottom left, y up; the UI draws here.
//  - world: engine units seen through the side-view camera (x right, y up),
//    centred on the camera, orthographicSize units from the centre to the top.
// The reference screen is scaled to fit the window and centred (the rest is
// bars); drawing happens at the window's own size.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/render/types.h"

namespace engine {

enum class DrawSpace { World = 0, Screen = 1 };

struct CameraView {
  Vector2 position;
  float orthographicSize = 5;
};

class Renderer {
 public:
  static constexpr Vector2 kReferenceSize{1080, 2340};

  explicit Renderer(std::unique_ptr<RenderBackend> backend, Vector2 referenceSize = kReferenceSize);
  RenderBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

  Vector2 referenceSize() const { return reference_; }
  // Where the reference screen lands in the window, in window pixels.
  Rect viewport() const;
  // Window pixels per reference pixel.
  float scale() const;

  void BeginFrame(Color background);
  void EndFrame();

  void SetCamera(const CameraView& camera) { camera_ = camera; }
  const CameraView& camera() const { return camera_; }
  void SetSpace(DrawSpace space) { space_ = space; }
  DrawSpace space() const { return space_; }
  // Sort key of the calls that follow: lower layers first, then lower orders,
  // then (world space) farther depths first; ties keep the order of the calls.
  void SetOrder(int layer, int order = 0, float depth = 0) { layer_ = layer, order_ = order, depth_ = depth; }

  // Reference-screen pixels (origin bottom left) and world units.
  Vector2 WorldToScreenPoint(Vector2 world) const;
  Vector2 ScreenToWorldPoint(Vector2 screen) const;
  // Window pixels (y down) and reference-screen pixels.
  Vector2 WindowToScreenPoint(Vector2 window) const;

  // Shapes in the current space; angles in degrees, counter-clockwise.
  void FillRect(Vector2 center, Vector2 size, float angle, Color color);
  void DrawRect(Vector2 center, Vector2 size, float angle, Color color, float width);
  void FillCircle(Vector2 center, float radius, Color color);
  void DrawCircle(Vector2 center, float radius, Color color, float width);
  // A capsule is the set of points within radius of the segment a-b.
  void FillCapsule(Vector2 a, Vector2 b, float radius, Color color);
  void DrawCapsule(Vector2 a, Vector2 b, float radius, Color color, float width);
  void FillPolygon(std::span<const Vector2> convex, Color color);
  void DrawPolygon(std::span<const Vector2> points, Color color, float width);
  void DrawLine(Vector2 a, Vector2 b, Color color, float width);
  void DrawLineStrip(std::span<const Vector2> points, Color color, float width, bool closed = false);
  // Triangles (3 points each) in the current space.
  void FillTriangles(std::span<const Vector2> points, Color color);

  void DrawSprite(const SpritePtr& sprite, Vector2 center, Vector2 size, float angle, Color tint);
  // Triangles given in 0..1 coordinates of target (y up), textured with the
  // matching part of the sprite when there is one: how images fill partly.
  void FillRectMesh(Rect target, std::span<const Vector2> unitTriangles, const SpritePtr& sprite, Color color);

  void DrawText(std::string_view text, std::string_view font, float size, Color color, Rect box,
                TextAnchor alignment = TextAnchor::UpperLeft);
  Vector2 MeasureText(std::string_view text, std::string_view font, float size);

  struct Stats {
    int commands = 0, triangles = 0, batches = 0, texts = 0;
  };
  const Stats& lastFrameStats() const { return stats_; }

 private:
  enum class Kind { Triangles, Text };
  struct Command {
    int space, layer, order;
    float depth;
    uint32_t seq;
    Kind kind;
    uint32_t first, count;  // vertices, or the index of the text
    SpritePtr sprite;
  };
  // Current space to window pixels: px = ox + s*x, py = oy - s*y.
  struct Affine {
    float s, ox, oy;
    Vector2 operator()(Vector2 p) const { return {ox + s * p.x, oy - s * p.y}; }
  };
  Affine Current() const;
  Command& Begin(Kind kind);
  void Push(Vector2 windowPoint, Color c, Vector2 uv = {});
  void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);  // window pixels
  void AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
  void AddSegment(Vector2 a, Vector2 b, float halfWidth, Color color);
  void AddDisc(Vector2 center, float radius, Color color);  // window pixels
  int Segments(float radiusPixels) const;

  std::unique_ptr<RenderBackend> backend_;
  Vector2 reference_;
  CameraView camera_;
  DrawSpace space_ = DrawSpace::World;
  int layer_ = 0, order_ = 0;
  float depth_ = 0;
  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  std::vector<TextDraw> texts_;  // the first textCount_ are this frame's
  size_t textCount_ = 0;
  std::vector<Vector2> outline_;  // scratch for circles and capsules
  std::vector<uint32_t> sorted_;
  std::vector<Vertex> batch_;
  Stats stats_;
};

}  // namespace engine
