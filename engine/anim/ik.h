#pragma once
// Small inverse kinematics for 2D skeletons in the x-y plane.
//
// ArmIK bends two-bone limbs (upper arm, forearm, hand) so the hand reaches
// its target; LookAtIK turns a head (and a little of the spine) toward a
// point. Both pose on top of the animation: while enabled they solve in
// LateUpdate, after the animator has set the frame's pose, and Solve() runs
// them once on demand. Weights blend the solved pose with the animated one.
//
//   auto& ik = model.AddComponent<ArmIK>();
//   ik.rightArm = {upper, fore, hand};
//   ik.rightArm.target = aimPoint;
//   ik.rightArm.positionWeight = 1;
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

// The limb's bones and its effector: where the end bone should be and how
// strongly. positionWeight blends the bend of upper and lower bone;
// rotationWeight turns the end bone toward the target's world rotation.
struct IKLimb {
  Ref<Transform> upper;
  Ref<Transform> lower;
  Ref<Transform> end;
  Ref<Transform> target;
  float positionWeight = 0;
  float rotationWeight = 0;
  // The side the joint bends to (+1 counter-clockwise, -1 clockwise) when the
  // limb is straight and its current bend says nothing.
  float bendSign = 1;

  bool complete() const { return upper && lower && end; }
  static void Describe(StructBuilder<IKLimb>& s);
};

// Solves one limb toward a world point (z ignored): the analytic two-bone
// answer, blended by weight with the pose the bones had. Targets beyond reach
// stretch the limb straight toward them; targets too near fold it.
void SolveTwoBone(IKLimb& limb, Vector3 target, float positionWeight, float rotationWeight, Quaternion targetRotation);

// A remembered pose of a few bones, so that solving twice in one frame (once
// on demand, once in LateUpdate) starts both times from the animated pose.
struct IKBasePose {
  static constexpr int kBones = 3;
  Quaternion base[kBones];    // the pose before the last solve
  Quaternion solved[kBones];  // the pose the last solve wrote
  bool valid = false;

  // Puts the animated pose back when nothing moved the bones since the last solve.
  void Restore(Transform* const (&bones)[kBones]);
  void Remember(Transform* const (&bones)[kBones], bool solvedPose);
};

class ArmIK : public Component {
 public:
  IKLimb leftArm;
  IKLimb rightArm;

  IKLimb& leftHand() { return leftArm; }
  IKLimb& rightHand() { return rightArm; }
  // Both arms, once.
  void Solve();
  void LateUpdate() override { Solve(); }

 private:
  void SolveLimb(IKLimb& limb, IKBasePose& pose);
  IKBasePose leftPose_, rightPose_;
};

class LookAtIK : public Component {
 public:
  Ref<Transform> head;
  Ref<Transform> spine;         // optional: takes spineWeight of the turn (and moves arms solved before it)
  Ref<Transform> target;
  float weight = 1;
  float spineWeight = 0.3f;
  float maxAngle = 60;          // degrees the head may turn from its animated pose
  // The head's axis that should point at the target, in its local space.
  Vector3 headAxis = Vector3::up();

  void Solve();
  void LateUpdate() override { Solve(); }

 private:
  IKBasePose pose_;
};

}  // namespace engine
