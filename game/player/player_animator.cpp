/*
 * Turns a change of the hero's state into one trigger for the model's state machine and eases the
 * body's rotation toward a target every frame. SetAnimation picks the action and the side, sets
 * the target rotation, fires the trigger and then chooses the next aiming hand from the same
 * values; Update does the turning. A model's animator has to arrive through Setup or the
 * registered field. Without one no trigger is fired, while rotation, hand and last trigger are
 * still updated.
 */
#include "game/player/player_animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/component_registry.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/data/strings_script.h"

using engine::Quaternion;
using engine::Vector3;

static engine::Registration<PlayerAnimator> playerAnimatorReg("PlayerAnimator", [](auto& f) {
  f.Field("animator", &PlayerAnimator::animator);
  f.Field("rotationSpeed", &PlayerAnimator::rotationSpeed);
  f.Field("targetRotation", &PlayerAnimator::targetRotation);
  f.Field("aimWithHand", &PlayerAnimator::aimWithHand);
  f.Field("zMultiplier", &PlayerAnimator::zMultiplier);
});

namespace {

// Degrees between two directions; 0 when either is (almost) zero.
float AngleBetween(Vector3 a, Vector3 b) {
  float denominator = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denominator < 1e-15f) return 0;
  // Rounding can push the quotient just past 1 for parallel directions, where acos would return
  // NaN; the clamp prevents that.
  return std::acos(std::clamp(Vector3::Dot(a, b) / denominator, -1.0f, 1.0f)) * engine::kRad2Deg;
}

bool AlmostZero(Vector3 v) { return v.magnitude() < 1e-15f; }

// Linear blend of two rotations along the shorter way, normalised.
Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  t = engine::Mathf::Clamp01(t);
  // q and -q are the same rotation, so flipping b when the dot product is negative keeps the blend
  // from going the long way round.
  if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

// Marked noreturn so that functions returning a value can end with this call.
[[noreturn]] void Unhandled() { throw std::logic_error(StringsScript::Unhandled_Case); }

}  // namespace

// Built once, on the first call: 3 + 3 + 4 + 1 actions times two sides make 22 names, plus the hit
// trigger. PlayerModel::Problems checks models against this list, so an action added to a chooser
// below must be added here too. The state prefixes must equal the enum names SetAnimation uses.
const std::vector<std::string>& PlayerAnimator::AllTriggers() {
  static const std::vector<std::string> all = [] {
    const std::vector<std::pair<std::string, std::vector<std::string>>> actions = {
        {StringsScript::Idle, {StringsScript::Floor, StringsScript::Ceiling, StringsScript::Wall}},
        {"Swing", {StringsScript::Up, StringsScript::Down, StringsScript::Side}},
        {StringsScript::Attack, {StringsScript::LowKick, StringsScript::SideKick, StringsScript::AltKick, StringsScript::Punch}},
        {"FreeFall", {StringsScript::Side}},
    };
    std::vector<std::string> names;
    for (auto& [state, list] : actions) {
      for (auto& action : list) {
        for (auto* side : {&StringsScript::L, &StringsScript::R}) names.push_back(state + "_" + action + "_" + *side);
      }
    }
    names.push_back(StringsScript::HitFall);
    return names;
  }();
  return all;
}

// The hand and sign match what SetAimHand picks for a hero idle on the floor and facing right. The
// body is not snapped upright; Update turns it there.
void PlayerAnimator::Setup(engine::Ref<engine::Animator> modelAnimator) {
  animator = std::move(modelAnimator);
  aimWithHand = Hand::left;
  zMultiplier = -1;
  targetRotation = Quaternion::identity();
}

void PlayerAnimator::Enable() {
  if (animator) animator->SetEnabled(true);
}

void PlayerAnimator::Disable() {
  if (animator) animator->SetEnabled(false);
}

std::string PlayerAnimator::IdleAction(WallType wallType) {
  switch (wallType) {
    case WallType::Floor: return StringsScript::Floor;
    case WallType::Ceiling: return StringsScript::Ceiling;
    case WallType::LeftWall:
    case WallType::RightWall: return StringsScript::Wall;
  }
  Unhandled();
}

// Up and down each own a cone of 70 degrees around their axis, which leaves a band of 40 degrees
// for the side action. (1, 1, 0) is 45 degrees from up and gives Up; (1, 0, 0) is 90 from both and
// gives Side.
std::string PlayerAnimator::SwingAction(Vector3 direction) {
  if (AlmostZero(direction) || AngleBetween(direction, Vector3::up()) <= 70) return StringsScript::Up;
  if (AngleBetween(direction, Vector3::down()) > 70) return StringsScript::Side;
  return StringsScript::Down;
}

std::string PlayerAnimator::AttackAction(Vector3 direction) {
  if (AlmostZero(direction) || AngleBetween(direction, Vector3::down()) <= 50) return StringsScript::LowKick;
  // The upper bound is excluded, so r runs from 1 to 10 and the odds are 6, 2 and 2 in 10. The
  // same direction can therefore give a different action on each call.
  int r = engine::Random::Range(1, 11);
  if (r <= 6) return StringsScript::SideKick;
  if (r <= 8) return StringsScript::AltKick;
  return StringsScript::Punch;
}

float PlayerAnimator::SwingRotation(const std::string& swingAction, Vector3 direction) {
  // theta is the angle from straight up, positive toward the right. Up softens it: (1, 1, 0) has
  // theta 45 and yields 30. Down adds half a turn so that straight down, theta 180, yields 360,
  // which is no tilt.
  float theta = 90 - std::atan2(direction.y, direction.x) * engine::kRad2Deg;
  if (swingAction == StringsScript::Up) return theta / 1.5f;
  if (swingAction == StringsScript::Down) return theta + 180;
  return 0;
}

void PlayerAnimator::SetAnimation(PlayerState playerState, WallType wallType, Vector3 direction) {
  std::string stateName(engine::EnumName(playerState));
  std::string action;
  switch (playerState) {
    case PlayerState::Idle: action = IdleAction(wallType); break;
    case PlayerState::Swing: action = SwingAction(direction); break;
    case PlayerState::Attack: action = AttackAction(direction); break;
    case PlayerState::FreeFall: action = StringsScript::Side; break;
    // Dead ends here. The throw comes before any member is written, so a rejected call leaves
    // rotation, trigger and hand as they were.
    default: Unhandled();
  }
  // Left when the motion points left, seen along the camera's forward (0, 0, 1).
  const Vector3 forward = Vector3::forward();
  // With this forward the test reduces to direction.x < 0, so purely vertical or zero motion
  // counts as right.
  bool left = direction.z * forward.x - direction.x * forward.z > 0;
  const std::string& side = left ? StringsScript::L : StringsScript::R;

  // Every state but Swing brings the body back upright.
  targetRotation = Quaternion::identity();
  if (playerState == PlayerState::Swing) {
    targetRotation = Quaternion::AngleAxis(SwingRotation(action, direction), Vector3::forward());
  }
  lastTrigger_ = stateName + "_" + action + "_" + side;
  if (animator) animator->SetTrigger(lastTrigger_);
  SetAimHand(stateName, action, side);
}

// Off the floor the aiming hand is the one on the side of motion. The depth sign is -1 for idle on
// floor or ceiling and 1 otherwise: idle on the floor facing right gives the left hand and -1,
// idle on a wall facing right gives the right hand and 1.
void PlayerAnimator::SetAimHand(const std::string& stateName, const std::string& action, const std::string& side) {
  zMultiplier = 1;
  bool left = side == StringsScript::L;
  if (stateName == StringsScript::Idle) {
    bool floor = action == StringsScript::Floor;
    if (floor) left = !left;  // standing, the hand away from the motion aims
    if (floor || action == StringsScript::Ceiling) zMultiplier = -1;
  }
  aimWithHand = left ? Hand::left : Hand::right;
}

// Leaves lastTrigger_, the target rotation and the aiming hand untouched.
void PlayerAnimator::PlayHitAnimation() {
  if (animator) animator->SetTrigger(StringsScript::HitFall);
}

void PlayerAnimator::Update() {
  auto& t = transform();
  // Each frame covers a share of what is left, so the turn slows as it nears the target. At speed
  // 15 a frame of 0.02 s covers 30 percent; from 1/15 s upward the share is clamped to 1 and the
  // turn completes at once.
  t.SetLocalRotation(Lerp(t.localRotation(), targetRotation, engine::Time::deltaTime() * rotationSpeed));
}
