#pragma once
// A thrown axe: it costs a standing hero a hit point, goes back from a hero
// in motion, and on its way back kills the first enemy or breaks the first
// barrel it touches. One that reaches the hero's old spot disappears.
#include "game/enemy/weapons/ranged.h"

class Axe : public Ranged {
 public:
  void OnReached() override { Destroy(); }
  void OnTriggerEnter(engine::Collider& other) override;
};
