/*
 * Bursts a wall once, on its first contact. Break turns off the wall's collider, frees the pieces
 * and pushes each by its distance from the impact, then schedules HideParts to clear them away.
 * The isBroken_ flag guards this path and also tells other code that the wall has acted.
 */
#include "game/objects/breakable_wall.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/trace.h"
#include "game/gc/object_cleaner.h"
#include "game/level/game_manager.h"
#include "game/utilities/general_utilities.h"

using engine::Vector3;

namespace {
constexpr float kHidePartsDelay = 5;
}  // namespace

// With magnitude 25, a piece 2 units away gets 12.5 times the direction; one at 0.1 is treated as
// 0.25 away and gets 100 times. A longer direction pushes harder.
Vector3 BreakableWall::BurstForce(Vector3 piece, Vector3 point, Vector3 direction, float magnitude) {
  float distance = std::max(Vector3::Distance(piece, point), kMinBurstDistance);
  return direction * magnitude / distance;
}

void BreakableWall::Break(Vector3 point, Vector3 direction) {
  if (isBroken_) return;
  isBroken_ = true;
  if (m_collider) m_collider->SetEnabled(false);
  if (breakSound) breakSound->Play();
  if (auto gm = GameManager::Instance) gm->Vibrate(services::HapticType::SoftImpact);
  for (auto& p : parts) {
    if (!p) continue;
    // The constraints come off before the push, as a frozen piece would not move.
    p->constraints = engine::RigidbodyConstraints::None;
    p->AddForce(BurstForce(p->transform().position(), point, direction, hitForceMagnitude), hitForceMode);
  }
  Invoke("HideParts", kHidePartsDelay, [this] { HideParts(); });
  Orvel::Utilities::GeneralUtilities::ChangeLayerRecursively(gameObject(), engine::kIgnoreRaycastLayer);
  if (engine::Trace::On()) {
    engine::Trace::Emit("wall_broken", {{"name", name()}, {"x", point.x}, {"y", point.y}, {"pieces", parts.size()}});
  }
}

void BreakableWall::HideParts() {
  if (auto cleaner = ObjectCleaner::Instance) cleaner->Dissolve(gameObject());
  // The wall is deactivated even when there is no cleaner to dissolve it.
  gameObject().SetActive(false);
}

static engine::Registration<BreakableWall> breakableWallReg("BreakableWall", [](auto& f) {
  f.Field("m_collider", &BreakableWall::m_collider);
  f.Field("parts", &BreakableWall::parts);
  f.Field("breakSound", &BreakableWall::breakSound);
  f.Field("hitForceMagnitude", &BreakableWall::hitForceMagnitude);
  f.Field("hitForceMode", &BreakableWall::hitForceMode);
  f.Method("HideParts", &BreakableWall::HideParts);
});
