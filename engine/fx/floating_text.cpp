#include "engine/fx/floating_text.h"

#include <vector>

#include "engine/component_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/runtime.h"

namespace engine {

static Registration<FloatingText> reg("FloatingText", [](auto& f) {
  f.Field("letterSpacing", &FloatingText::letterSpacing);
  f.Field("riseSpeed", &FloatingText::riseSpeed);
});

namespace {
// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char n = s[i + k];
      ok = (n & 0xC0) == 0x80;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      cp = c;
      extra = 0;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}
}  // namespace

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
  if (Ref<ParticleSystem> ps = GetComponent<ParticleSystem>()) ps->onPlay = nullptr;
}

void FloatingText::EmitLetters(ParticleSystem& ps) {
  std::vector<uint32_t> letters = CodePoints(text_);
  RandomSource& rnd = runtime().random();
  float lifetime = rnd.Range(ps.startLifetime.x, ps.startLifetime.y) * lifetimeMultiplier_;
  Vector3 right = transform().right();
  Vector3 centre = transform().position();
  float mid = (static_cast<float>(letters.size()) - 1) / 2;
  for (size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == ' ') continue;
    Particle p;
    p.position = centre + right * ((i - mid) * size_ * letterSpacing);
    p.velocity = {0, riseSpeed, 0};
    p.size = size_;
    p.color = ps.startColor;
    p.lifetime = lifetime;
    p.glyph = letters[i];
    ps.Emit(p);
  }
}

}  // namespace engine
