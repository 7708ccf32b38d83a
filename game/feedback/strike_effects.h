#pragma once
// StrikeEffects: what a blow looks like. When an enemy dies or the hero is
// hit it throws sparks and a ring from the point of the blow and flashes the
// struck body white for a moment; a kill also stops game time for a blink
// (a hit-stop), so the blow lands with weight. It runs in real time, so the slow motion
// that follows a kill does not smother it, and draws its own sparks from a
// fixed pool (nothing allocated per frame, the game's random source
// untouched).
#include <array>
#include <vector>

#include "engine/ref.h"
#include "engine/render/drawable.h"
#include "engine/render/shape_renderer.h"

class StrikeEffects : public engine::Drawable {
 public:
  engine::Color sparkColor{1, 0.85f, 0.35f, 1};  // a kill's sparks
  engine::Color hurtColor{1, 0.35f, 0.3f, 1};    // the hero's when he is hit
  int sparksPerKill = 16;
  float flashSeconds = 0.09f;
  float hitStopSeconds = 0.06f;  // real time the game stands still on a kill

  void Awake() override;
  void Update() override;
  void Draw(engine::Renderer& r) override;

  // The blow at `at`: sparks flying mostly along `direction` (zero: all round).
  void Burst(engine::Vector3 at, engine::Vector3 direction, engine::Color color, int count);
  // Turns every shape of body white for flashSeconds.
  void Flash(engine::GameObject& body);
  int liveSparks() const;
  bool flashing() const { return flashLeft_ > 0; }

 private:
  struct Spark {
    engine::Vector2 position, velocity;
    float age = 0, life = 0, size = 0;
    engine::Color color;
  };
  struct Ring {
    engine::Vector2 center;
    float age = 0, life = 0;
    engine::Color color;
  };
  struct Flashed {
    engine::Ref<engine::ShapeRenderer> shape;
    engine::Color color, outline;
  };
  float Next();  // a steady pseudo-random number in [0, 1)
  void EndFlash();

  std::array<Spark, 96> sparks_{};
  std::array<Ring, 4> rings_{};
  std::array<Flashed, 48> flashed_{};
  std::vector<engine::Ref<engine::ShapeRenderer>> shapes_;  // Flash's scratch list, kept between strikes
  size_t flashedCount_ = 0;
  bool anyLive_ = false;  // a spark or a ring is still showing: Update has work
  float flashLeft_ = 0;
  uint32_t seed_ = 0x9e3779b9u;
};
