#pragma once
// The headless backend: shows nothing, so the render system draws nothing to it
// unless asked to (RenderSystem::DrawHeadless); then it keeps what the last
// frame asked for, so tests can look at it. Text is measured as 0.6 em per character.
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
 public:
  explicit NullRenderBackend(Vector2 size = {1080, 2340}) : size_(size) {}
  void SetOutputSize(Vector2 size) { size_ = size; }

  struct Batch {
    int vertexCount;
    const Sprite* sprite;
  };
  struct Frame {
    Color background;
    Rect viewport;
    std::vector<Vertex> vertices;  // every triangle of the frame, in drawing order
    std::vector<Batch> batches;
    std::vector<TextDraw> texts;
  };
  // The frame being drawn, or the last one once presented.
  const Frame& frame() const { return frame_; }
  int framesPresented() const { return presented_; }

  Vector2 outputSize() const override { return size_; }
  void Begin(Color bars, Rect viewport, Color background) override;
  void Triangles(const Vertex* vertices, int count, const Sprite* sprite) override;
  void Text(const TextDraw& text) override { frame_.texts.push_back(text); }
  Vector2 MeasureText(const std::string& font, int pixelSize, const std::string& text) override;
  void Present() override { ++presented_; }
  bool showsFrames() const override { return false; }

 private:
  Vector2 size_;
  Frame frame_;
  int presented_ = 0;
};

}  // namespace engine
