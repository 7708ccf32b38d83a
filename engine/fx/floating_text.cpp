/*
 * Spells a word as one particle per character, centred on the object along its right axis. Awake
 * hooks the particle system's onPlay, so each Play runs EmitLetters with whatever SetText stored
 * last. Extent and EmitLetters share LetterWidths, which keeps the reported width equal to the
 * laid-out one.
 */
#include "engine/fx/floating_text.h"

#include "engine/utf8.h"

#include <algorithm>
#include <vector>

#include "engine/component_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"

namespace engine {

static Registration<FloatingText> floatingTextReg("FloatingText", [](auto& f) {
  f.Field("letterSpacing", &FloatingText::letterSpacing);
  f.Field("riseSpeed", &FloatingText::riseSpeed);
});


// Only stores the values; letters already emitted keep their own glyph, size and lifetime.
void FloatingText::SetText(std::string word, float size, float lifetimeMultiplier) {
  text_ = std::move(word);
  size_ = size;
  lifetimeMultiplier_ = lifetimeMultiplier;
}

void FloatingText::Awake() {
  if (Ref<ParticleSystem> ps = GetComponent<ParticleSystem>()) {
    ps->onPlay = [this](ParticleSystem& p) { EmitLetters(p); };
  }
}

void FloatingText::OnDestroy() {
  // The callback holds this, so it must not outlive the component.
  if (Ref<ParticleSystem> ps = GetComponent<ParticleSystem>()) ps->onPlay = nullptr;
}

float FloatingText::LetterWidths(const std::vector<uint32_t>& letters, std::vector<float>& widths) {
  // Measured at a large pixel size.
  constexpr int kMeasurePixels = 100;
  RenderSystem* render = runtime().FindSystem<RenderSystem>();
  // Without a render system every letter keeps this width.
  widths.assign(letters.size(), 0.6f);
  float total = 0;
  for (size_t i = 0; i < letters.size(); ++i) {
    if (render) {
      std::string glyph;
      AppendUtf8(glyph, letters[i]);
      widths[i] = render->renderer().backend().MeasureText(ParticleSystem::kGlyphFont, kMeasurePixels, glyph).x /
                  kMeasurePixels;
    }
    // Gaps fall only between letters: three letters of 0.6 with a spacing of 0.06 total 1.92.
    total += widths[i] + (i + 1 < letters.size() ? letterSpacing : 0);
  }
  return total;
}

Vector2 FloatingText::Extent() {
  std::vector<float> widths;
  return {LetterWidths(DecodeUtf8(text_), widths) * size_, size_};
}

Rect FloatingText::Bounds() const {
  Ref<ParticleSystem> ps = GetComponent<ParticleSystem>();
  if (!ps || ps->particles().empty()) return {};
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Particle& p : ps->particles()) {
    float half = p.size * 0.5f;  // a letter is about as wide as it is tall, at most
    lo = {std::min(lo.x, p.position.x - half), std::min(lo.y, p.position.y - half)};
    hi = {std::max(hi.x, p.position.x + half), std::max(hi.y, p.position.y + half)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void FloatingText::EmitLetters(ParticleSystem& ps) {
  std::vector<uint32_t> letters = DecodeUtf8(text_);
  RandomSource& rnd = runtime().random();
  // Drawn once per word, so its letters all get the same lifetime.
  float lifetime = rnd.Range(ps.startLifetime.x, ps.startLifetime.y) * lifetimeMultiplier_;
  Vector3 right = transform().right();
  Vector3 centre = transform().position();
  std::vector<float> widths;
  float total = LetterWidths(letters, widths);
  // Two letters of 0.6 with a gap of 0.06 total 1.26: x starts at -0.63 and the middles fall at
  // -0.33 and 0.33, which size 2 turns into 0.66 units either side.
  float x = -total * 0.5f;
  for (size_t i = 0; i < letters.size(); ++i) {
    float middle = x + widths[i] * 0.5f;
    x += widths[i] + letterSpacing;
    // Skipped after x has advanced, so a space leaves its room without using a particle.
    if (letters[i] == ' ') continue;
    Particle p;
    p.position = centre + right * (middle * size_);
    p.velocity = {0, riseSpeed, 0};
    p.size = size_;
    p.color = ps.startColor;
    p.lifetime = lifetime;
    p.glyph = letters[i];
    ps.Emit(p);
  }
}

}  // namespace engine
