#pragma once
// A rock ledge: one of a group (RockParent) that the web's ray shatters all at
// once, with one sound. Its pieces stay in the level as loose bodies; an enemy
// standing on it falls.
#include <vector>

#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "game/environment/ground.h"
#include "game/environment/roles.h"

class RockParent;

class Rock : public engine::Component, public IWebBreakable, public IGround {
 public:
  engine::Ref<engine::Collider> _collider;
  // The pieces, kinematic and without a collider of their own until the break.
  std::vector<engine::Ref<engine::Rigidbody>> parts;
  engine::Ref<RockParent> rockParent;

  bool IsBroken() const { return isBroken_; }
  void Break() override;

  void Awake() override;

 private:
  bool isBroken_ = false;
};

class RockParent : public engine::Component, public ILevelObject {
 public:
  // The rocks of the group; empty in the data means the rocks among its direct children.
  std::vector<engine::Ref<Rock>> allRocks;

  bool IsBroken() const { return isBroken_; }
  const char* Kind() const override { return "rock group"; }
  bool HasActed() const override { return isBroken_; }
  void BreakAll();

  void Awake() override;

 private:
  bool isBroken_ = false;
};
