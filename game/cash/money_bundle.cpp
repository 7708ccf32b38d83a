/*
 * Flies a bundle of cash to its scatter point, lets it rest there, then sends it after the player.
 * Two flags choose the leg of the flight, and touching the player collects the bundle during
 * either one.
 */
#include "game/cash/money_bundle.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"

using engine::Vector3;

void MoneyBundle::Setup(Vector3 scatterPoint, engine::Ref<engine::Transform> hero) {
  target = scatterPoint;
  player = std::move(hero);
}

void MoneyBundle::Update() {
  engine::Transform& t = transform();
  float step = speed * engine::Time::deltaTime();
  if (moveToTarget) {
    if (Vector3::Distance(t.position(), target) < 0.1f) {
      moveToTarget = false;
      moveToPlayer = true;
      return;
    }
    t.SetPosition(Vector3::MoveTowards(t.position(), target, step));
  } else if (moveToPlayer) {
    // The wait counts from arrival at the scatter point, not from Setup.
    if (elpasedTime < delay) {
      elpasedTime += engine::Time::deltaTime();
      return;
    }
    // The position is read every frame, so the bundle follows a moving player.
    if (player) t.SetPosition(Vector3::MoveTowards(t.position(), player->position(), step));
  }
}

void MoneyBundle::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponentInParent<Player>()) Pick();
}

void MoneyBundle::Pick() {
  // Several contacts may report the same bundle; the inactive object marks it as already paid.
  if (!gameObject().activeSelf()) return;  // collected once
  moveToTarget = moveToPlayer = false;
  if (auto gm = GameManager::Instance) gm->PickCash();
  gameObject().SetActive(false);
}

static engine::Registration<MoneyBundle> moneyBundleReg("MoneyBundle", [](auto& f) {
  f.Field("delay", &MoneyBundle::delay);
  f.Field("speed", &MoneyBundle::speed);
});
