/*
 * Bends two-bone limbs towards a target and turns a head, with a share for the spine, to look at
 * one. Positions are worked out in the xy plane and bones turn about world z. Each solver first
 * undoes its own last result if nothing has moved the bones since, then saves the base pose,
 * solves, and saves the solved pose for the next call.
 */
#include "engine/anim/ik.h"

#include <cmath>

#include "engine/component_registry.h"

namespace engine {

void IKLimb::Describe(StructBuilder<IKLimb>& s) {
  s.Field("upper", &IKLimb::upper)
      .Field("lower", &IKLimb::lower)
      .Field("end", &IKLimb::end)
      .Field("target", &IKLimb::target)
      .Field("positionWeight", &IKLimb::positionWeight)
      .Field("rotationWeight", &IKLimb::rotationWeight)
      .Field("bendSign", &IKLimb::bendSign);
}

static Registration<ArmIK> armReg("ArmIK", [](auto& f) {
  f.Field("leftArm", &ArmIK::leftArm);
  f.Field("rightArm", &ArmIK::rightArm);
});

static Registration<LookAtIK> lookReg("LookAtIK", [](auto& f) {
  f.Field("head", &LookAtIK::head);
  f.Field("spine", &LookAtIK::spine);
  f.Field("target", &LookAtIK::target);
  f.Field("weight", &LookAtIK::weight);
  f.Field("spineWeight", &LookAtIK::spineWeight);
  f.Field("maxAngle", &LookAtIK::maxAngle);
  f.Field("headAxis", &LookAtIK::headAxis);
});

namespace {

constexpr float kTiny = 1e-6f;

float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * kRad2Deg; }

// Turns t in world space by degrees about z.
void TurnWorld(Transform& t, float degrees) {
  // Multiplied from the left, so the turn is about the world's axis and not the bone's own.
  t.SetRotation(Quaternion::AngleAxis(degrees, Vector3::forward()) * t.rotation());
}

}  // namespace

void SolveTwoBone(IKLimb& limb, Vector3 target, float positionWeight, float rotationWeight, Quaternion targetRotation) {
  if (!limb.complete()) return;
  Transform& upper = *limb.upper;
  Transform& lower = *limb.lower;
  Transform& end = *limb.end;
  positionWeight = Mathf::Clamp01(positionWeight);
  rotationWeight = Mathf::Clamp01(rotationWeight);

  if (positionWeight > 0) {
    Vector2 s = upper.position().xy();
    Vector2 e = lower.position().xy();
    Vector2 h = end.position().xy();
    float l1 = (e - s).magnitude();
    float l2 = (h - e).magnitude();
    Vector2 toTarget = target.xy() - s;
    float d = toTarget.magnitude();
    if (l1 > kTiny && l2 > kTiny) {
      Quaternion upperBase = upper.localRotation();
      Quaternion lowerBase = lower.localRotation();
      // A target on the shoulder gives no direction: keep the limb's own.
      Vector2 dir = d > kTiny ? toTarget / d : (h - s).normalized();
      // The normalised hand direction can be zero too, when the limb is folded onto its shoulder;
      // then the upper bone's direction serves.
      if (dir.sqrMagnitude() < 0.5f) dir = (e - s) / l1;
      // Bones of 3 and 2 can span 1 to 5, so a target at 7 gives a straight limb of 5 pointing at
      // it.
      float reach = std::clamp(d, std::fabs(l1 - l2), l1 + l2);

      Vector2 a = e - s, b = h - e;
      float bend = a.x * b.y - a.y * b.x;
      // Keeps the side the limb is bent to now, so the elbow does not flip. The cross product is
      // l1 * l2 times the sine of the bend, hence the scaled tolerance; a straight limb falls back
      // on bendSign.
      float sign = std::fabs(bend) > kTiny * l1 * l2 ? (bend > 0 ? 1.0f : -1.0f) : (limb.bendSign < 0 ? -1.0f : 1.0f);
      // Law of cosines for the angle at the shoulder: bones of 1 and 1 with a reach of 1 give 0.5,
      // so 60 degrees. With a positive sign and the target at 0 degrees, the upper bone points to
      // -60.
      float cosShoulder = reach > kTiny ? (l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach) : 1.0f;
      float shoulder = std::acos(std::clamp(cosShoulder, -1.0f, 1.0f)) * kRad2Deg;

      float upperAngle = AngleOf(dir) - sign * shoulder;
      TurnWorld(upper, Mathf::DeltaAngle(AngleOf(a), upperAngle));
      // Read again, because the upper bone's turn may have moved both joints.
      Vector2 elbow = lower.position().xy();
      Vector2 hand = end.position().xy();
      Vector2 reached = s + dir * reach;
      TurnWorld(lower, Mathf::DeltaAngle(AngleOf(hand - elbow), AngleOf(reached - elbow)));

      if (positionWeight < 1) {
        // Blends from the rotations saved before either turn, so a weight of 0.5 is halfway in
        // angle, not in hand position.
        upper.SetLocalRotation(Quaternion::Slerp(upperBase, upper.localRotation(), positionWeight));
        lower.SetLocalRotation(Quaternion::Slerp(lowerBase, lower.localRotation(), positionWeight));
      }
    }
  }
  if (rotationWeight > 0) end.SetRotation(Quaternion::Slerp(end.rotation(), targetRotation, rotationWeight));
}

// Without this, a partial weight would build up on bones that nothing animates: a look-at 40
// degrees off at weight 0.5 would turn 20, then 10 more, and creep on to the target. If even one
// bone differs from the solved pose, the current pose is taken as new and none is put back.
void IKBasePose::Restore(Transform* const (&bones)[kBones]) {
  if (!valid) return;
  for (int i = 0; i < kBones; ++i) {
    if (bones[i] && Quaternion::Dot(bones[i]->localRotation(), solved[i]) < 1 - 1e-6f) return;  // animated since
  }
  for (int i = 0; i < kBones; ++i) {
    if (bones[i]) bones[i]->SetLocalRotation(base[i]);
  }
}

// Saving the base clears valid and saving the solved pose sets it, so Restore acts only on a
// complete pair. An empty slot stores identity and is skipped there.
void IKBasePose::Remember(Transform* const (&bones)[kBones], bool solvedPose) {
  for (int i = 0; i < kBones; ++i) {
    Quaternion q = bones[i] ? bones[i]->localRotation() : Quaternion::identity();
    (solvedPose ? solved : base)[i] = q;
  }
  valid = solvedPose;
}

void ArmIK::SolveLimb(IKLimb& limb, IKBasePose& pose) {
  if (!limb.complete() || !limb.target) return;
  Transform* const bones[IKBasePose::kBones] = {limb.upper.get(), limb.lower.get(), limb.end.get()};
  pose.Restore(bones);
  pose.Remember(bones, false);
  SolveTwoBone(limb, limb.target->position(), limb.positionWeight, limb.rotationWeight, limb.target->rotation());
  pose.Remember(bones, true);
}

void ArmIK::Solve() {
  SolveLimb(leftArm, leftPose_);
  SolveLimb(rightArm, rightPose_);
}

void LookAtIK::Solve() {
  if (!head || !target) return;
  Transform* const bones[IKBasePose::kBones] = {spine.get(), head.get(), nullptr};
  pose_.Restore(bones);
  pose_.Remember(bones, false);

  Vector2 axis = (head->rotation() * headAxis).xy();
  Vector2 wanted = (target->position() - head->position()).xy();
  if (axis.sqrMagnitude() > kTiny && wanted.sqrMagnitude() > kTiny) {
    // At 90 degrees off, with maxAngle 60 and weight 0.5, the turn is 30; a spineWeight of 0.3
    // gives the spine 9 and the head 21. maxAngle must not be negative, as clamp needs ordered
    // bounds.
    float turn = std::clamp(Mathf::DeltaAngle(AngleOf(axis), AngleOf(wanted)), -maxAngle, maxAngle) * Mathf::Clamp01(weight);
    float spineShare = spine ? Mathf::Clamp01(spineWeight) : 0.0f;
    if (spine) TurnWorld(*spine, turn * spineShare);
    TurnWorld(*head, turn * (1 - spineShare));
  }
  pose_.Remember(bones, true);
}

}  // namespace engine
