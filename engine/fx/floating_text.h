#pragma once
// FloatingText: a word spelled out by the particle system on the same object,
// one particle per character, rising and fading. Letters sit by their own
// widths in the glyph font (measured by the renderer's backend), so a W takes
// more room than an I. SetText, then Play the
// particle system; each Play shows the current word.
//
//   text.SetText("WHAM", killTextSize, killTextDuration);
//   particles.Play();
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render/types.h"

namespace engine {

class ParticleSystem;

class FloatingText : public Component {
 public:
  // Designer fields.
  float letterSpacing = 0.06f;  // the gap between letters, in units of size
  float riseSpeed = 1;         // upward speed of the letters

  void SetText(std::string word, float size = 1, float lifetimeMultiplier = 1);
  const std::string& text() const { return text_; }
  float size() const { return size_; }
  float lifetimeMultiplier() const { return lifetimeMultiplier_; }
  // The current word's width and height in world units, as EmitLetters lays it out.
  Vector2 Extent();
  // Where the letters on screen are now (world, x–y); empty when none are.
  Rect Bounds() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void EmitLetters(ParticleSystem& ps);
  // Each letter's width in units of size; returns the word's, gaps included.
  float LetterWidths(const std::vector<uint32_t>& letters, std::vector<float>& widths);
  std::string text_;
  float size_ = 1;
  float lifetimeMultiplier_ = 1;
};

}  // namespace engine
