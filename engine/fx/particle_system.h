#pragma once
// ParticleSystem: simple particles born in bursts or at a rate over a cycle
// of `duration` seconds, moving with their start speed and gravity, fading
// as they age. It keeps state only; the renderer draws particles() (world
// positions, sizes, colours; a particle with a glyph is drawn as that
// character). Children's particle systems play and stop with their parent.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/field_types.h"
#include "engine/math.h"

namespace engine {

struct Particle {
  Vector3 position;  // world
  Vector3 velocity;
  float size = 1;
  Color color;
  float lifetime = 1;
  float age = 0;
  uint32_t glyph = 0;  // a Unicode character, 0 for a plain dot
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  static void Describe(StructBuilder<ParticleBurst>& b);
};

class ParticleSystem : public Drawable {
 public:
  // Designer fields ([min, max] pairs are picked uniformly per particle).
  float duration = 5;
  bool loop = false;
  bool playOnAwake = true;
  Vector2 startLifetime{1, 1};
  Vector2 startSpeed{1, 1};
  Vector2 startSize{0.1f, 0.1f};
  Color startColor = Color::white();
  float gravityModifier = 0;
  bool fadeOut = true;  // alpha falls to 0 over a particle's life
  float rateOverTime = 0;
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0;  // particles start within this circle and fly outwards
  int maxParticles = 1000;
  bool unscaledTime = false;
  Color glyphOutline = Color::clear();  // a rim around letter particles; clear for none

  // The font letter particles are drawn in.
  static constexpr const char* kGlyphFont = "DejaVuSans";

  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Emit(int count);
  void Emit(const Particle& p);

  // Playing from Play until stopped, or until a cycle that does not loop has
  // ended and its last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Set by a sibling that shapes its own particles at each Play (FloatingText).
  std::function<void(ParticleSystem&)> onPlay;

  void OnEnable() override;
  void Draw(Renderer& renderer) override;
  void Update() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  void Simulate(float dt);
  std::vector<Particle> particles_;
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
