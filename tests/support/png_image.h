#pragma once
// A PNG read back into memory, for tests that look at the pixels of a frame
// the game wrote (tetherline shot, SdlPlatform::SaveScreenshot).
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <filesystem>

class PngImage {
 public:
  explicit PngImage(const std::filesystem::path& file) : s(IMG_Load(file.string().c_str())) {}
  ~PngImage() {
    if (s) SDL_FreeSurface(s);
  }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  // Each channel as 0..255.
  std::array<int, 3> At(int x, int y) const {
    Uint32 p = 0;
    std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
  }
  // The share of pixels that differ from another image of the same size.
  double ShareDifferentFrom(const PngImage& o) const {
    int differ = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) differ += At(x, y) != o.At(x, y);
    }
    return double(differ) / (s->w * s->h);
  }

  SDL_Surface* s;  // null when the file did not read (IMG_GetError says why)
};

// A left mouse button event as the desktop would send it, in window pixels.
inline void PushMouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}
