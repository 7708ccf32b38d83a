#pragma once
// A thrown bomb: it explodes where it lands, on a standing hero, or (thrown
// back by a hero in motion) on the first enemy it touches. The blast hits
// every enemy in its radius, stopping at a standing hero, whom it hurts.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_types.h"
#include "game/enemy/weapons/ranged.h"

class Bomb : public Ranged {
 public:
  float explosionRadius = 3;
  engine::LayerMask layerMask = engine::kAllLayers;
  engine::Ref<engine::AudioSource> explosionSfx;
  engine::Ref<engine::GameObject> explosionFX;

  void OnReached() override { Explode(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void Explode();

 private:
  std::array<engine::Collider*, 32> found_{};  // the blast query's buffer
};
