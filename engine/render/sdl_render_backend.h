#pragma once
// The SDL2 backend: triangles through SDL_RenderGeometry, sprites as cached
// textures, text through SDL_ttf. A rendered text is kept as a texture while
// it keeps being drawn, since rendering glyphs costs far more than drawing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_backend.h"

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
    SDL_Texture* texture;
    int width, height;
    uint64_t lastUsed;
  };
  TTF_Font* Font(const std::string& name, int pixelSize);
  SDL_Texture* Texture(const Sprite& sprite);
  const CachedText* RenderText(const std::string& font, int pixelSize, const std::string& text);

  SDL_Renderer* renderer_;
  std::filesystem::path fontsDir_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  std::unordered_map<std::string, CachedText> texts_;
  std::string textKey_;
  std::vector<SDL_Vertex> scratch_;
  uint64_t frame_ = 0;
  bool reportedMissing_ = false;
};

}  // namespace engine
