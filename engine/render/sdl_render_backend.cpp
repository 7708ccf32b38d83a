#include "engine/render/sdl_render_backend.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
constexpr uint64_t kTextKeepFrames = 120;  // an unused text texture goes after ~2 s
}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : renderer_(renderer), fontsDir_(std::move(fontsDir)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : textures_) SDL_DestroyTexture(t);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

Vector2 SdlRenderBackend::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::Begin(Color bars, Rect viewport, Color background) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color b = ToSdl(bars);
  SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect v{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(std::lround(viewport.width)),
             static_cast<int>(std::lround(viewport.height))};
  SDL_Color bg = ToSdl(background);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, &v);
  SDL_RenderSetClipRect(renderer_, &v);
}

SDL_Texture* SdlRenderBackend::Texture(const Sprite& sprite) {
  auto it = textures_.find(sprite.file);
  if (it != textures_.end()) return it->second;
  SDL_Texture* t = IMG_LoadTexture(renderer_, sprite.file.c_str());
  if (!t) std::fprintf(stderr, "render: cannot load sprite '%s': %s\n", sprite.path.c_str(), IMG_GetError());
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  textures_.emplace(sprite.file, t);
  return t;
}

void SdlRenderBackend::Triangles(const Vertex* vertices, int count, const Sprite* sprite) {
  SDL_Texture* texture = sprite ? Texture(*sprite) : nullptr;
  scratch_.resize(count);
  bool opaque = true;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    opaque &= scratch_[i].color.a == 255;
  }
  // Opaque colour needs no blending, and the software renderer fills far faster without it.
  if (!texture) SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, scratch_.data(), count, nullptr, 0);
}

TTF_Font* SdlRenderBackend::Font(const std::string& name, int pixelSize) {
  auto key = std::make_pair(name, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::filesystem::path file = fontsDir_ / (name + ".ttf");
  TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
  if (!f && !reportedMissing_) {
    std::fprintf(stderr, "render: cannot open font '%s': %s\n", file.string().c_str(), TTF_GetError());
    reportedMissing_ = true;
  }
  fonts_.emplace(key, f);
  return f;
}

const SdlRenderBackend::CachedText* SdlRenderBackend::RenderText(const std::string& font, int pixelSize,
                                                                 const std::string& text) {
  // Built in kept storage: looking up a cached text allocates nothing.
  textKey_.assign(font);
  textKey_ += '\x1f';
  char size[16];
  textKey_.append(size, std::snprintf(size, sizeof size, "%d", pixelSize));
  textKey_ += '\x1f';
  textKey_ += text;
  auto it = texts_.find(textKey_);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = Font(font, pixelSize);
  if (!f) return nullptr;
  // Rendered white; each draw tints it with its own colour.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  CachedText entry{t, s->w, s->h, frame_};
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(textKey_, entry).first->second;
}

Vector2 SdlRenderBackend::MeasureText(const std::string& font, int pixelSize, const std::string& text) {
  const CachedText* t = RenderText(font, pixelSize, text);
  return t ? Vector2(static_cast<float>(t->width), static_cast<float>(t->height)) : Vector2{};
}

void SdlRenderBackend::Text(const TextDraw& d) {
  const CachedText* t = RenderText(d.font, d.pixelSize, d.text);
  if (!t) return;
  int column = static_cast<int>(d.alignment) % 3, row = static_cast<int>(d.alignment) / 3;
  float x = d.box.x + (d.box.width - t->width) * 0.5f * column;
  float y = d.box.y + (d.box.height - t->height) * 0.5f * row;
  SDL_Color c = ToSdl(d.color);
  SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t->texture, c.a);
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->width), static_cast<float>(t->height)};
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void SdlRenderBackend::Present() {
  SDL_RenderPresent(renderer_);
  ++frame_;
  if (frame_ % 60 == 0) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.lastUsed > kTextKeepFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace engine
