#pragma once
// Plain values shared by the renderer, its backends and the UI.
#include <memory>
#include <string>

#include "engine/math.h"

namespace engine {

// An axis-aligned rectangle: x, y is the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// A pixel-space vertex: position (y down), colour and texture coordinate.
struct Vertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// Where a text sits in its box.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// An image file from content/, drawn by the backends (they cache its texture).
struct Sprite {
  std::string path;  // resource path, e.g. "sprites/crate"
  std::string file;  // the file on disk
  int width = 0, height = 0;
};
using SpritePtr = std::shared_ptr<const Sprite>;

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
