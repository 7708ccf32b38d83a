#pragma once
// Draws the web rope: a wavy line that grows out of the hand to the hit point,
// then loses its wave and becomes a straight two-point line that follows both
// ends. The end effect (hitFX) rides on what was hit and marks the rope's end.
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/component.h"
#include "engine/fx/line_renderer.h"
#include "engine/physics/physics_types.h"
#include "engine/ref.h"
#include "engine/transform.h"

class WebAnimator : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> m_lineRenderer;
  int percision = 40;  // rope points while waving
  float straightenLineSpeed = 5;
  std::vector<engine::AnimationCurve> ropeAnimationCurves;  // wave shapes, 0 at the hand .. 1 at the hit
  float StartWaveSize = 2;
  engine::AnimationCurve ropeProgressionCurve;  // travelled fraction after a time since the shot
  float ropeProgressionSpeed = 1;
  engine::Ref<engine::Transform> hitFX;
  float hitOffset = 0;
  engine::AnimationCurve currentAnimationCurve;
  engine::Ref<engine::Transform> origin;
  bool strightLine = true;
  float moveTime = 0;
  float waveSize = 0;
  bool draw = false;

  void Shoot(engine::Ref<engine::Transform> from, const engine::RaycastHit& hit);
  void RetractWeb();

  void Awake() override;
  void LateUpdate() override;

 // Where the rope is going; its tip (hitFX) travels there with the rope's leading end.
  engine::Vector3 end() const { return end_; }

 private:
  engine::Ref<engine::Transform> hitTarget_;  // what the rope's end rides on
  engine::Vector3 hitLocal_;                  // the end, in the target's space
  engine::Vector3 end_;                       // where the rope is going, in the world
  // The wave's offset at each rope point, read from currentAnimationCurve:
  // the same for every frame of a shot, so it is read once, for the keys
  // kept beside it.
  std::vector<float> waveShape_;
  std::vector<engine::Keyframe> waveShapeKeys_;
  void DrawWaves();
  const std::vector<float>& WaveShape(int count);
  void DrawStraight();
};
