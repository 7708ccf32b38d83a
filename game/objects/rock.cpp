/*
 * Breaks a whole group of rocks when one of them breaks. Rock::Break and RockParent::BreakAll call
 * each other, and each raises its own isBroken_ before calling on, which ends the recursion. Awake
 * prepares the break: it looks up a missing parent, holds the pieces still, and fills an empty
 * group list.
 */
#include "game/objects/rock.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/trace.h"
#include "game/audio/audio_manager.h"

void Rock::Awake() {
  if (!rockParent) rockParent = gameObject().GetComponentInParent<RockParent>();
  for (auto& p : parts) {
    if (!p) continue;
    p->isKinematic = true;
    if (auto c = p->gameObject().GetComponent<engine::Collider>()) c->SetEnabled(false);
  }
}

void Rock::Break() {
  if (isBroken_) return;
  // Raised before BreakAll, which comes back to this rock through allRocks; raised later, the
  // pieces would be loosened twice.
  isBroken_ = true;
  // The whole rock stops colliding before its pieces start to, so they do not come loose inside
  // it.
  if (_collider) _collider->SetEnabled(false);
  if (rockParent) rockParent->BreakAll();
  // Each piece gets its own collider once, as it comes loose.
  for (auto& p : parts) {
    if (!p) continue;
    p->isKinematic = false;
    if (auto c = p->gameObject().GetComponent<engine::Collider>()) c->SetEnabled(true);
  }
}

void RockParent::Awake() {
  if (!allRocks.empty()) return;
  for (engine::Transform* child : transform().children()) {
    if (auto rock = child->gameObject().GetComponent<Rock>()) allRocks.push_back(rock);
  }
}

void RockParent::BreakAll() {
  if (isBroken_) return;
  // Every rock in the group calls back here as it breaks; the flag keeps the sound and the trace
  // to one each.
  isBroken_ = true;
  if (auto audio = Orvel::Audio::AudioManager::Instance) audio->PlayRockBreakSfx();
  if (engine::Trace::On()) {
    engine::Vector3 at = transform().position();
    engine::Trace::Emit("rock_group_broken",
                        {{"name", name()}, {"count", allRocks.size()}, {"x", at.x}, {"y", at.y}});
  }
  for (auto& rock : allRocks) {
    if (rock) rock->Break();  // the one that started the chain is already broken
  }
}

static engine::Registration<Rock> rockReg("Rock", [](auto& f) {
  f.Field("_collider", &Rock::_collider);
  f.Field("parts", &Rock::parts);
  f.Field("rockParent", &Rock::rockParent);
  f.Method("Break", &Rock::Break);
});

static engine::Registration<RockParent> parentReg("RockParent", [](auto& f) {
  f.Field("allRocks", &RockParent::allRocks);
  f.Method("BreakAll", &RockParent::BreakAll);
});
