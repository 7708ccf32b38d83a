#include "engine/fx/floating_text.h"

#include "engine/utf8.h"

#include <vector>

#include "engine/component_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/runtime.h"

namespace engine {

static Registration<FloatingText> reg("FloatingText", [](auto& f) {
  f.Field("letterSpacing", &FloatingText::letterSpacing);
  f.Field("riseSpeed", &FloatingText::riseSpeed);
});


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
  std::vector<uint32_t> letters = DecodeUtf8(text_);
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
