/*
 * Finds a spot for a new word among rectangles already in use. The wanted centre is first pulled
 * onto the screen, then candidates are tried up and down from there at the same x until one is on
 * screen and clear of the taken boxes.
 */
#include "game/feedback/kill_word_layout.h"

#include <algorithm>

namespace {
using engine::Rect;
using engine::Vector2;

// The comparisons are strict, so two boxes exactly one gap apart do not count as overlapping.
bool Overlaps(const Rect& a, const Rect& b, float gap) {
  return a.x < b.xMax() + gap && b.x < a.xMax() + gap && a.y < b.yMax() + gap && b.y < a.yMax() + gap;
}

// Keeps a word of `size` centred at `c` inside `screen` (centred when it is wider).
Vector2 Inside(Vector2 c, Vector2 size, const Rect& screen) {
  // std::clamp requires lo <= hi, which fails when the word is larger than the screen on that
  // axis, so the midpoint is used instead.
  auto clamp = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
  return {clamp(c.x, screen.x + size.x * 0.5f, screen.xMax() - size.x * 0.5f),
          clamp(c.y, screen.y + size.y * 0.5f, screen.yMax() - size.y * 0.5f)};
}
}  // namespace

Vector2 PlaceKillWord(Vector2 wanted, Vector2 size, std::span<const Rect> taken, Rect screen, float gap) {
  Vector2 first = Inside(wanted, size, screen);
  const float step = size.y + gap;
  // Enough steps to walk the whole screen both ways.
  const int steps = static_cast<int>(screen.height / std::max(step, 1e-3f)) + 1;
  // For a screen 10 high and a step of 1.25, steps is 9, so k runs to 9 either way and reaches
  // 11.25 units, past both edges from any start.
  for (int i = 0; i <= 2 * steps; ++i) {
    int k = (i + 1) / 2 * (i % 2 ? 1 : -1);  // 0, +1, -1, +2, -2...
    Vector2 c{first.x, first.y + static_cast<float>(k) * step};
    // The small tolerance keeps rounding from rejecting a spot that was clamped exactly to the
    // edge. A word taller than the screen fails here every time and falls through to the first
    // spot.
    if (c.y - size.y * 0.5f < screen.y - 1e-4f || c.y + size.y * 0.5f > screen.yMax() + 1e-4f) continue;
    Rect box{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    // A taken rectangle of zero width counts as an empty slot and blocks nothing.
    if (std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return t.width > 0 && Overlaps(box, t, gap); })) return c;
  }
  return first;
}
