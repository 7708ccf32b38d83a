#pragma once
// The screen options of the verbs that draw: --size WxH (window pixels) and
// --safe-area X,Y,W,H (reference-screen pixels, origin bottom left: the
// desktop stand-in for a phone's notches and rounded corners).
#include <cstdio>
#include <string>

#include "app/cli.h"
#include "engine/render/render_system.h"

namespace app {

struct ScreenOptions {
  int width = 0, height = 0;
  bool hasSafeArea = false;
  engine::Rect safeArea;

  bool Parse(const std::string& a, ArgReader& r) {
    if (a == "--size") {
      std::string v = r.value(a);
      char tail = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 16 || height < 16 || width > 8192 ||
          height > 8192) {
        throw UsageError("--size: '" + v + "' is not WIDTHxHEIGHT between 16 and 8192");
      }
      return true;
    }
    if (a == "--safe-area") {
      std::string v = r.value(a);
      char tail = 0;
      engine::Rect s;
      if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &s.x, &s.y, &s.width, &s.height, &tail) != 4 || s.width <= 0 ||
          s.height <= 0 || s.x < 0 || s.y < 0) {
        throw UsageError("--safe-area: '" + v + "' is not X,Y,WIDTH,HEIGHT with a positive size");
      }
      safeArea = s;
      hasSafeArea = true;
      return true;
    }
    return false;
  }

  void Apply(engine::Runtime& rt) const {
    if (hasSafeArea) rt.GetSystem<engine::RenderSystem>().SetSafeArea(safeArea);
  }
};

}  // namespace app
