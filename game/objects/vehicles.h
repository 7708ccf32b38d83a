#pragma once
// Background vehicles: a train and a stream of cars that pass behind the
// level while the menu shows, and leave when play starts (the level's
// LevelInfo sends them away). Leaving sets "End" on the vehicle's animator and
// lets its looping sound finish the pass under way, then fall silent.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "game/environment/roles.h"

class Vehicle : public engine::Component, public ILevelObject {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> sfx;

  static constexpr const char* kEndTrigger = "End";

  bool HasLeft() const { return hasLeft_; }
  bool HasActed() const override { return hasLeft_; }

 protected:
  void Leave();

 private:
  bool hasLeft_ = false;
};

class Train : public Vehicle {
 public:
  void EndTrain() { Leave(); }
  const char* Kind() const override { return "train"; }
};

class Cars : public Vehicle {
 public:
  void EndCars() { Leave(); }
  const char* Kind() const override { return "cars"; }
};
