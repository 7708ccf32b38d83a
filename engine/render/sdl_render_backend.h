#pragma once
// The SDL2 backend: each frame is drawn by the CPU into a SoftwareCanvas and
// shown through SDL's renderer as one texture; sprites are kept as decoded
// images, text is rendered by SDL_ttf. A rendered text is kept while it keeps
// being drawn, since rendering glyphs costs far more than drawing them.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/render_backend.h"
#include "engine/render/software_canvas.h"

namespace engine {

class SdlRenderBackend : public RenderBackend {
 public:
  // The renderer stays the caller's; fonts are read from fontsDir/<name>.ttf.
  SdlRenderBackend(SDL_Renderer* renderer, std::filesystem::path fontsDir);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  size_t cachedTexts() const { return texts_.size(); }

  Vector2 outputSize() const override;
  void Begin(Color bars, Rect viewport, Color background) override;
  void Triangles(const Vertex* vertices, int count, const Sprite* sprite) override;
  void Text(const TextDraw& text) override;
  Vector2 MeasureText(const std::string& font, int pixelSize, const std::string& text) override;
  void Present() override;

 private:
  struct CachedText {
    SDL_Surface* surface;  // white on clear, 0xAARRGGBB
    uint64_t lastUsed;
  };
  TTF_Font* Font(const std::string& name, int pixelSize);
  const SDL_Surface* Image(const Sprite& sprite);
  const CachedText* RenderText(const std::string& font, int pixelSize, const std::string& text);

  SDL_Renderer* renderer_;
  std::filesystem::path fontsDir_;
  SoftwareCanvas canvas_;
  SDL_Texture* frame_ = nullptr;  // the canvas on its way to the window
  int frameWidth_ = 0, frameHeight_ = 0;
  bool locked_ = false;  // between Begin and Present the canvas draws into frame_
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, SDL_Surface*> images_;
  std::unordered_map<std::string, CachedText> texts_;
  std::string textKey_;
  uint64_t frameCount_ = 0;
  bool reportedMissing_ = false;
};

}  // namespace engine
