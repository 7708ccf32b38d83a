#pragma once
// SoftwareCanvas: a frame drawn by the CPU into plain memory, handed to SDL
// once a frame as one texture. SDL's own software renderer tests every pixel
// of a triangle's bounding box and fills short rows with streaming stores, so
// a long thin line costs its whole box and a small shape its rows' set-up;
// filling each triangle row by row here costs only the pixels it covers.
//
// Pixels are 0xAARRGGBB, rows top to bottom. A pixel is covered when its
// centre is inside a triangle (left and top edges in, right and bottom out),
// so triangles that share an edge never both cover a pixel and see-through
// shapes show no seams.
#include <cstdint>
#include <vector>

#include "engine/render/types.h"

namespace engine {

// Pixels someone else keeps (a sprite, a rendered text), 0xAARRGGBB.
struct PixelImage {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pixels from one row to the next
};

class SoftwareCanvas {
 public:
  // Draws into its own memory of that size, cleared to black.
  void Resize(int width, int height);
  // Draws into someone else's memory (a locked texture) as it is; pitch in pixels.
  void Target(uint32_t* pixels, int width, int height, int pitch);
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }

  // Later drawing stays inside x0 <= x < x1, y0 <= y < y1 (within the canvas).
  void SetClip(int x0, int y0, int x1, int y1);
  void ClearClip() { SetClip(0, 0, width_, height_); }
  // Blends color over x0 <= x < x1, y0 <= y < y1, within the clip.
  void FillRect(int x0, int y0, int x1, int y1, Color color);
  // A triangle in the colour of its first vertex; with an image, textured by
  // the vertices' uv (0..1, nearest texel) and tinted by that colour.
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const PixelImage* image = nullptr);
  // The image tinted, its top left at x, y.
  void Blit(const PixelImage& image, int x, int y, Color tint);

 private:
  void Span(int y, int x0, int x1, uint32_t color);  // one colour, already clipped
  uint32_t* Row(int y) const { return data_ + static_cast<size_t>(y) * pitch_; }
  uint32_t* data_ = nullptr;
  int width_ = 0, height_ = 0, pitch_ = 0;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  std::vector<uint32_t> own_;
};

// 0xAARRGGBB of a colour (channels clamped to 0..1).
uint32_t PackColor(Color c);

}  // namespace engine
