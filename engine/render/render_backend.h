#pragma once
// What the Renderer needs from a graphics library: triangles, texts and a
// frame to show. Coordinates here are window pixels, origin top left, y down.
#include <string>

#include "engine/render/types.h"

namespace engine {

struct TextDraw {
  std::string text;
  std::string font;   // font name: content/fonts/<font>.ttf
  int pixelSize = 0;
  Color color;
  Rect box;           // pixels, y down
  TextAnchor alignment = TextAnchor::UpperLeft;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual Vector2 outputSize() const = 0;
  // Starts a frame: clears everything to `bars`, then the viewport to `background`;
  // later drawing is clipped to the viewport.
  virtual void Begin(Color bars, Rect viewport, Color background) = 0;
  // A list of triangles (count is a multiple of 3), textured when sprite is set.
  virtual void Triangles(const Vertex* vertices, int count, const Sprite* sprite) = 0;
  virtual void Text(const TextDraw& text) = 0;
  // The size in pixels the text takes at that pixel size.
  virtual Vector2 MeasureText(const std::string& font, int pixelSize, const std::string& text) = 0;
  virtual void Present() = 0;
  // False for a backend whose frames nobody sees: then nothing is drawn.
  virtual bool showsFrames() const { return true; }
};

}  // namespace engine
