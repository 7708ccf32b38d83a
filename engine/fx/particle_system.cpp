/*
 * Registers the particle fields and runs the particles' life: Play resets the cycle and fires the
 * bursts due at time 0, then Update calls Simulate with scaled or unscaled frame time. Simulate
 * ages and moves live particles, removes the expired, fades the rest and only then emits, so
 * newborns first move in the next step. Both emission paths end in Emit(const Particle&), which
 * enforces maxParticles. Movement does not depend on playing_, so particles left by Stop finish
 * their lives.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/runtime.h"

namespace engine {

void ParticleBurst::Describe(StructBuilder<ParticleBurst>& b) {
  b.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

static Registration<ParticleSystem> particleSystemReg("ParticleSystem", [](auto& f) {
  DrawOrderFields(f);
  f.Field("duration", &ParticleSystem::duration);
  f.Field("loop", &ParticleSystem::loop);
  f.Field("playOnAwake", &ParticleSystem::playOnAwake);
  f.Field("startLifetime", &ParticleSystem::startLifetime);
  f.Field("startSpeed", &ParticleSystem::startSpeed);
  f.Field("startSize", &ParticleSystem::startSize);
  f.Field("startColor", &ParticleSystem::startColor);
  f.Field("gravityModifier", &ParticleSystem::gravityModifier);
  f.Field("fadeOut", &ParticleSystem::fadeOut);
  f.Field("rateOverTime", &ParticleSystem::rateOverTime);
  f.Field("bursts", &ParticleSystem::bursts);
  f.Field("shapeRadius", &ParticleSystem::shapeRadius);
  f.Field("maxParticles", &ParticleSystem::maxParticles);
  f.Field("unscaledTime", &ParticleSystem::unscaledTime);
  f.Field("glyphOutline", &ParticleSystem::glyphOutline);
});

namespace {
constexpr float kGravity = -9.81f;
}

// Runs f on this system alone, or on every system at or below this object, inactive ones included.
// The list is gathered first and each Ref tested just before use, because f may run an onPlay
// callback that changes the tree.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  std::vector<Ref<ParticleSystem>> all;
  gameObject().GetComponentsInChildren<ParticleSystem>(all, true);
  for (auto& ps : all) {
    if (ps) f(*ps);
  }
}

void ParticleSystem::OnEnable() {
  Drawable::OnEnable();
  // Children are left out here; each one's own OnEnable decides by its own playOnAwake.
  if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = ps.emitting_ = true;
    // Only the cycle clock and the rate remainder restart; particles still alive from an earlier
    // Play stay.
    ps.time_ = 0;
    ps.rateCarry_ = 0;
    // Bursts at time 0 come out at once, so a Play shows this frame.
    for (const ParticleBurst& b : ps.bursts) {
      if (b.time <= 0) ps.Emit(b.count);
    }
    if (ps.onPlay) ps.onPlay(ps);
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForTree(withChildren, [clear](ParticleSystem& ps) {
    ps.playing_ = ps.emitting_ = false;
    if (clear) ps.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  RandomSource& rnd = runtime().random();
  Vector3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    float a = rnd.Range(0.0f, 2 * kPi);
    Vector3 dir{std::cos(a), std::sin(a), 0};
    Particle p;
    // The square root spreads births evenly over the disc's area: a roll of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    p.position = origin + dir * (shapeRadius * std::sqrt(rnd.Value()));
    p.velocity = dir * rnd.Range(startSpeed.x, startSpeed.y);
    p.size = rnd.Range(startSize.x, startSize.y);
    p.color = startColor;
    p.lifetime = rnd.Range(startLifetime.x, startLifetime.y);
    Emit(p);
  }
}

void ParticleSystem::Emit(const Particle& p) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Room for all of them at the first burst, so later bursts allocate nothing.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::min(maxParticles, 4096)));
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  const TimeState& t = runtime().time();
  Simulate(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += kGravity * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  // Must precede the fade: survivors have age below lifetime, so the division there never meets a
  // zero lifetime.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (fadeOut) {
    for (Particle& p : particles_) p.color.a = startColor.a * (1 - p.age / p.lifetime);
  }

  if (emitting_) {
    float from = time_, to = time_ + dt;
    for (const ParticleBurst& b : bursts) {
      // The window includes its start but not its end, so a burst on the border of two frames does
      // not fire in both.
      if (b.time > 0 && b.time >= from && b.time < to && b.time < duration) Emit(b.count);
    }
    rateCarry_ += rateOverTime * dt;
    // Emits whole particles and carries the fraction: at rate 10 and dt 0.016 each frame adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= n;
    Emit(n);
    time_ = to;
    if (time_ >= duration) {
      if (loop && duration > 0) {
        // Keeps the overshoot, so with duration 5 a clock at 5.01 restarts at 0.01.
        time_ = std::fmod(time_, duration);
        for (const ParticleBurst& b : bursts) {
          if (b.time <= 0) Emit(b.count);
        }
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
