/*
 * Records the background, viewport, triangles and texts of a frame instead of showing them,
 * starting afresh at each Begin.
 */
#include "engine/render/null_render_backend.h"

namespace engine {

void NullRenderBackend::Begin(Color, Rect viewport, Color background) {
  frame_.background = background;
  frame_.viewport = viewport;
  frame_.vertices.clear();  // clear, not replace: the storage is reused frame to frame
  frame_.batches.clear();
  frame_.texts.clear();
}

void NullRenderBackend::Triangles(const Vertex* vertices, int count, const Sprite* sprite) {
  frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + count);
  frame_.batches.push_back({count, sprite});
}

Vector2 NullRenderBackend::MeasureText(const std::string&, int pixelSize, const std::string& text) {
  // The longest line sets the width, and empty text counts as one line. Lines of 2 and 1
  // characters at size 10 measure 12 by 24.
  int lines = 1, longest = 0, current = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else if ((c & 0xC0) != 0x80) {  // count code points, not bytes
      longest = std::max(longest, ++current);
    }
  }
  return {longest * pixelSize * 0.6f, lines * pixelSize * 1.2f};
}

}  // namespace engine
