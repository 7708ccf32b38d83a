/*
 * Plays the reward icons through two phases, each held by a flag that Update reads. Burst gathers
 * them at their anchors and raises burstMove; Update then steps them out to the places Awake
 * recorded, and once a frame passes with nothing moved, referenceMove takes over and draws them to
 * referenceIcon before they are switched off. Awake has to run before Burst, because Burst
 * overwrites the positions it records.
 */
#include "game/ui/cash_reward_animation.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kArrived = 0.1f;

// Moves `from` straight toward `to` by at most `step`; true when it moved.
bool Approach(engine::Vector2& from, engine::Vector2 to, float step) {
  engine::Vector2 d = to - from;
  float length = d.magnitude();
  if (length <= kArrived) return false;
  // Landing on `to` when the step covers the rest prevents overshoot: at length 100 a step of 25
  // goes a quarter of the way, at length 20 it lands. The landing frame still returns true, so a
  // phase ends on a later frame.
  from = length <= step ? to : from + d * (step / length);
  return true;
}

// Puts `icon` under `parent` where it already is on screen.
void ReparentInPlace(engine::RectTransform& icon, engine::RectTransform& parent) {
  engine::Rect before = icon.rect();
  icon.transform().SetParent(&parent.transform(), false);
  icon.anchoredPosition = {};
  // With the anchored position zeroed first, the gap between the old and new corners is exactly
  // the offset that puts the icon back.
  icon.anchoredPosition = before.min() - icon.rect().min();
}
}  // namespace

void CashRewardAnimation::Awake() {
  localPos.clear();
  // An empty entry still takes a slot, so localPos and animationIcons share their indices.
  for (auto& icon : animationIcons) localPos.push_back(icon ? icon->anchoredPosition : engine::Vector2{});
}

void CashRewardAnimation::Burst() {
  burstMove = referenceMove = false;
  for (auto& icon : animationIcons) {
    if (!icon) continue;
    icon->gameObject().SetActive(true);
    icon->anchoredPosition = {};
  }
  burstMove = true;
}

void CashRewardAnimation::Update() {
  float dt = engine::Time::deltaTime();
  if (burstMove && !StepBurst(dt)) {
    burstMove = false;
    referenceMove = true;
  } else if (referenceMove && !StepCollection(dt)) {
    referenceMove = false;
    DisableAfterAnimation();
  }
}

bool CashRewardAnimation::StepBurst(float dt) {
  bool moved = false;
  for (size_t i = 0; i < animationIcons.size() && i < localPos.size(); ++i) {
    // The |= always evaluates Approach, so every icon moves even after one has reported movement.
    if (animationIcons[i]) moved |= Approach(animationIcons[i]->anchoredPosition, localPos[i], kBurstSpeed * dt);
  }
  return moved;
}

bool CashRewardAnimation::StepCollection(float dt) {
  if (elpasedTime < delay) {
    elpasedTime += dt;
    return true;  // still waiting counts as a frame of the phase
  }
  // Without a target the phase ends at once and Update hides the icons.
  if (!referenceIcon) return false;
  bool moved = false;
  for (auto& icon : animationIcons) {
    if (!icon) continue;
    if (icon->transform().parent() != &referenceIcon->transform()) ReparentInPlace(*icon, *referenceIcon);
    moved |= Approach(icon->anchoredPosition, referenceIcon->anchoredPosition, kCollectSpeed * dt);
  }
  return moved;
}

void CashRewardAnimation::DisableAfterAnimation() {
  for (auto& icon : animationIcons) {
    if (icon) icon->gameObject().SetActive(false);
  }
}

static engine::Registration<CashRewardAnimation> cashRewardAnimationReg("CashRewardAnimation", [](auto& f) {
  f.Field("delay", &CashRewardAnimation::delay);
  f.Field("referenceIcon", &CashRewardAnimation::referenceIcon);
  f.Field("animationIcons", &CashRewardAnimation::animationIcons);
  f.Field("elpasedTime", &CashRewardAnimation::elpasedTime);
  f.Field("localPos", &CashRewardAnimation::localPos);
  f.Field("burstMove", &CashRewardAnimation::burstMove);
  f.Field("referenceMove", &CashRewardAnimation::referenceMove);
});
