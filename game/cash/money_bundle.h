#pragma once
// A cash pickup: it flies to a scatter point, waits a moment, then homes in on
// the hero; touching the hero collects it.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"

class MoneyBundle : public engine::Component {
 public:
  engine::Vector3 target;
  engine::Ref<engine::Transform> player;
  float delay = 0.2f;
  float speed = 12.5f;
  float elpasedTime = 0;
  bool moveToTarget = false;
  bool moveToPlayer = false;

  void Setup(engine::Vector3 scatterPoint, engine::Ref<engine::Transform> hero);
  void Drop() { moveToTarget = true; }
  void Pick();
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
