#pragma once
// A wall the hero (or a falling weight) bursts on contact: its pieces, held in
// place until then, fly off hardest near the impact; 5 s later they are gone.
// It is ground for the enemies until it breaks.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "game/environment/ground.h"
#include "game/environment/roles.h"

class BreakableWall : public engine::Component, public IBreakableOnContact, public IGround, public ILevelObject {
 public:
  engine::Ref<engine::Collider> m_collider;
  std::vector<engine::Ref<engine::Rigidbody>> parts;
  engine::Ref<engine::AudioSource> breakSound;
  float hitForceMagnitude = 25;
  engine::ForceMode hitForceMode = engine::ForceMode::Impulse;

  // A piece closer to the impact than this is pushed as if it were this far:
  // a piece right on the impact point would otherwise get an infinite force.
  static constexpr float kMinBurstDistance = 0.25f;

  bool IsBroken() const { return isBroken_; }
  const char* Kind() const override { return "breakable wall"; }
  bool HasActed() const override { return isBroken_; }
  // direction is the hero's move direction, not normalised.
  void Break(engine::Vector3 point, engine::Vector3 direction) override;
  void HideParts();
  static engine::Vector3 BurstForce(engine::Vector3 piece, engine::Vector3 point, engine::Vector3 direction,
                                    float magnitude);

 private:
  bool isBroken_ = false;
};
