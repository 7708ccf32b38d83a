/*
 * Draws each frame on the CPU and hands it to SDL as one texture. Begin locks the streaming
 * texture and points the canvas at its memory, Triangles and Text draw into that memory, and
 * Present unlocks it, copies it to the window and advances the frame count, so the calls have to
 * come in that order. Images, fonts and rendered texts are made on first use and kept in maps; of
 * these, only texts are dropped before the backend is destroyed.
 */
#include "engine/render/sdl_render_backend.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr uint64_t kTextKeepFrames = 120;  // an unused text texture goes after ~2 s
}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : renderer_(renderer), fontsDir_(std::move(fontsDir)) {
  // When this throws, the destructor does not run, so TTF_Quit is not called for a library that
  // failed to start.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, t] : texts_) SDL_FreeSurface(t.surface);
  for (auto& [key, s] : images_) SDL_FreeSurface(s);
  // A frame that was begun but not presented leaves the texture locked, so the lock is released
  // before the texture goes.
  if (locked_) SDL_UnlockTexture(frame_);
  if (frame_) SDL_DestroyTexture(frame_);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

Vector2 SdlRenderBackend::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::Begin(Color bars, Rect viewport, Color background) {
  Vector2 out = outputSize();
  int w = static_cast<int>(out.x), h = static_cast<int>(out.y);
  // A failed creation leaves frame_ null, so the next Begin tries again.
  if (!frame_ || w != frameWidth_ || h != frameHeight_) {
    if (frame_) SDL_DestroyTexture(frame_);
    // The window's own layout (alpha unused), so showing the frame is a plain copy.
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, std::max(w, 1), std::max(h, 1));
    // The output's real size is kept, not the one raised to 1, so an output 0 pixels wide does not
    // make a new texture at each Begin.
    frameWidth_ = w, frameHeight_ = h;
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  }
  // The frame is drawn straight into the texture's memory: no copy on the way.
  void* pixels = nullptr;
  int pitch = 0;
  if (frame_ && SDL_LockTexture(frame_, nullptr, &pixels, &pitch) == 0) {
    // SDL gives the pitch in bytes; the canvas counts it in pixels of 4 bytes.
    canvas_.Target(static_cast<uint32_t*>(pixels), w, h, pitch / 4);
    locked_ = true;
  } else {
    canvas_.Resize(w, h);  // drawn, but nowhere to show it
  }
  Color opaqueBars{bars.r, bars.g, bars.b, 1};
  // Locked memory need not hold the previous frame, so the opaque bars overwrite all of it. Both
  // branches above have reset the clip to the whole canvas, which this fill relies on.
  canvas_.FillRect(0, 0, w, h, opaqueBars);
  int x0 = static_cast<int>(viewport.x), y0 = static_cast<int>(viewport.y);
  int x1 = x0 + static_cast<int>(std::lround(viewport.width)), y1 = y0 + static_cast<int>(std::lround(viewport.height));
  canvas_.FillRect(x0, y0, x1, y1, {background.r, background.g, background.b, 1});
  // Set after the fills, since the bars lie outside it; triangles and texts that follow are cut to
  // the viewport.
  canvas_.SetClip(x0, y0, x1, y1);
}

const SDL_Surface* SdlRenderBackend::Image(const Sprite& sprite) {
  auto it = images_.find(sprite.file);
  if (it != images_.end()) return it->second;
  SDL_Surface* loaded = IMG_Load(sprite.file.c_str());
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!s) std::fprintf(stderr, "render: cannot load sprite '%s': %s\n", sprite.path.c_str(), SDL_GetError());
  // A failure is stored as null, so a bad file is tried and reported once.
  images_.emplace(sprite.file, s);
  return s;
}

void SdlRenderBackend::Triangles(const Vertex* vertices, int count, const Sprite* sprite) {
  PixelImage image;
  if (sprite) {
    const SDL_Surface* s = Image(*sprite);
    if (s) image = {static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
  }
  // A sprite that did not load is drawn in its tint alone.
  const PixelImage* textured = image.pixels ? &image : nullptr;
  // Leftover vertices are ignored: a count of 7 draws two triangles.
  for (int i = 0; i + 2 < count; i += 3) canvas_.Triangle(vertices[i], vertices[i + 1], vertices[i + 2], textured);
}

TTF_Font* SdlRenderBackend::Font(const std::string& name, int pixelSize) {
  auto key = std::make_pair(name, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::filesystem::path file = fontsDir_ / (name + ".ttf");
  TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
  // One message covers the backend's whole life. The null is cached below, so a name and size that
  // failed are not opened again.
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
  // The separators keep font "A1" at size 2 apart from font "A" at size 12.
  textKey_ += '\x1f';
  char size[16];
  textKey_.append(size, std::snprintf(size, sizeof size, "%d", pixelSize));
  textKey_ += '\x1f';
  textKey_ += text;
  auto it = texts_.find(textKey_);
  if (it != texts_.end()) {
    // MeasureText comes through here too, so measuring a text also keeps it alive.
    it->second.lastUsed = frameCount_;
    return &it->second;
  }
  TTF_Font* f = Font(font, pixelSize);
  if (!f) return nullptr;
  // Rendered white; each draw tints it with its own colour.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return nullptr;
  SDL_Surface* s = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? rendered
                       : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (s != rendered) SDL_FreeSurface(rendered);
  if (!s) return nullptr;
  // Elements of an unordered_map stay put when it grows, so the pointer holds until Present drops
  // the text. Failures returned above leave no entry and are tried again on the next call.
  return &texts_.emplace(textKey_, CachedText{s, frameCount_}).first->second;
}

Vector2 SdlRenderBackend::MeasureText(const std::string& font, int pixelSize, const std::string& text) {
  const CachedText* t = RenderText(font, pixelSize, text);
  return t ? Vector2(static_cast<float>(t->surface->w), static_cast<float>(t->surface->h)) : Vector2{};
}

void SdlRenderBackend::Text(const TextDraw& d) {
  const CachedText* t = RenderText(d.font, d.pixelSize, d.text);
  if (!t) return;
  const SDL_Surface* s = t->surface;
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2, row
  // 1. In a box 100 wide, a text 40 wide is moved right by 0, 30 or 60 for columns 0, 1 and 2.
  int column = static_cast<int>(d.alignment) % 3, row = static_cast<int>(d.alignment) / 3;
  float x = d.box.x + (d.box.width - s->w) * 0.5f * column;
  float y = d.box.y + (d.box.height - s->h) * 0.5f * row;
  canvas_.Blit({static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}, static_cast<int>(std::lround(x)),
               static_cast<int>(std::lround(y)), d.color);
}

void SdlRenderBackend::Present() {
  if (locked_) {
    SDL_UnlockTexture(frame_);
    locked_ = false;
    // The locked memory may not be touched after the unlock. A null target has no size, so drawing
    // before the next Begin covers no pixel.
    canvas_.Target(nullptr, 0, 0, 0);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  ++frameCount_;
  // Sweeping at multiples of 60 means a text goes 121 to 180 frames after its last use: one last
  // used at count 59 survives the sweep at 120 (61 frames) and goes at 180 (121 frames).
  if (frameCount_ % 60 == 0) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frameCount_ - it->second.lastUsed > kTextKeepFrames) {
        SDL_FreeSurface(it->second.surface);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace engine
