#pragma once
// Tells its owner (an enemy) whether something walkable is under it: a probe
// sphere at the owner's position + offset, counting only what carries IGround.
// The result buffer is allocated once; colliders beyond it are not seen.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics_types.h"

class GroundCheck : public engine::Component {
 public:
  int spherecastBudget = 10;
  float radius = 0.5f;
  engine::Vector3 offset;
  engine::LayerMask layerMask = engine::kAllLayers;
  bool isGrounded = true;
  std::vector<engine::Collider*> colliders;  // valid only during the probe

  bool IsGrounded() const { return isGrounded; }
  // Probes now; Update does this every frame.
  void Probe();

  void Awake() override;
  void Update() override { Probe(); }
};
