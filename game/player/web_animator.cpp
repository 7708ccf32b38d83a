#include "game/player/web_animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"

using engine::Vector3;

void WebAnimator::Awake() {
  if (!origin) origin = transform().ref();
  if (m_lineRenderer && !draw) m_lineRenderer->SetEnabled(false);  // no rope before the first shot
}

void WebAnimator::Shoot(engine::Ref<engine::Transform> from, const engine::RaycastHit& hit) {
  if (!ropeAnimationCurves.empty()) {
    currentAnimationCurve = ropeAnimationCurves[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(ropeAnimationCurves.size())))];
  } else {
    currentAnimationCurve = engine::AnimationCurve::Constant(0, 1, 0);  // no shapes: a plain line
  }
  draw = true;
  origin = from ? from : transform().ref();
  moveTime = 0;
  waveSize = StartWaveSize;
  strightLine = false;
  Vector3 start = origin->position();
  // Filled in place: the line keeps its storage from shot to shot.
  if (m_lineRenderer) m_lineRenderer->positions.assign(static_cast<size_t>(std::max(2, percision)), start);
  hitTarget_ = hit.transform ? hit.transform->ref() : engine::Ref<engine::Transform>{};
  Vector3 hitAt = hit.point + hit.normal * hitOffset;
  if (hitTarget_) hitLocal_ = hitTarget_->InverseTransformPoint(hitAt);
  end_ = hitAt;
  if (hitFX) {
    hitFX->SetParent(nullptr);
    hitFX->SetPosition(start);  // the tip travels with the rope's leading end
    hitFX->SetRotation(engine::Quaternion::FromToRotation(Vector3::up(), hit.normal));
    hitFX->gameObject().SetActive(true);
  }
  if (m_lineRenderer) m_lineRenderer->SetEnabled(true);
}

void WebAnimator::RetractWeb() {
  draw = false;
  hitTarget_.reset();
  if (hitFX) hitFX->gameObject().SetActive(false);
  if (m_lineRenderer) m_lineRenderer->SetEnabled(false);
}

void WebAnimator::LateUpdate() {
  if (!draw) return;
  if (!hitFX || !origin || !m_lineRenderer) {
    RetractWeb();
    return;
  }
  // The end rides on what was hit (a hooked enemy is reeled in); it is not a
  // child of it, so it outlives a target that is destroyed.
  if (hitTarget_) end_ = hitTarget_->TransformPoint(hitLocal_);
  moveTime += engine::Time::deltaTime();
  if (!strightLine) {
    // Arrived when the rope's end sits on its target: both coordinates (x
    // alone is met at once by a vertical shot), within a hair, since the
    // points are computed in floats.
    Vector3 last = m_lineRenderer->positions.back();
    if (std::fabs(last.x - end_.x) <= 1e-4f && std::fabs(last.y - end_.y) <= 1e-4f) {
      strightLine = true;
      hitFX->SetPosition(end_);
      return;
    }
    DrawWaves();
    hitFX->SetPosition(m_lineRenderer->positions.back());
    return;
  }
  hitFX->SetPosition(end_);
  if (waveSize > 0) {
    waveSize -= engine::Time::deltaTime() * straightenLineSpeed;
    DrawWaves();
    return;
  }
  waveSize = 0;
  DrawStraight();
}

void WebAnimator::DrawWaves() {
  int count = std::max(2, percision);
  if (m_lineRenderer->positionCount() != count) m_lineRenderer->SetPositionCount(count);
  Vector3 a = origin->position();
  Vector3 b = end_;
  engine::Vector2 ab{b.x - a.x, b.y - a.y};
  float len = ab.magnitude();
  engine::Vector2 n = len > 1e-5f ? engine::Vector2{-ab.y, ab.x} / len : engine::Vector2{0, 0};
  float p = std::clamp(ropeProgressionCurve.Evaluate(moveTime) * ropeProgressionSpeed, 0.0f, 1.0f);
  const float* shape = WaveShape(count).data();
  for (int i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(count - 1);
    float s = shape[i];
    engine::Vector2 g{a.x + ab.x * t + n.x * s * waveSize, a.y + ab.y * t + n.y * s * waveSize};
    m_lineRenderer->positions[static_cast<size_t>(i)] = Vector3{a.x + (g.x - a.x) * p, a.y + (g.y - a.y) * p, 0};
  }
}

const std::vector<float>& WebAnimator::WaveShape(int count) {
  const std::vector<engine::Keyframe>& keys = currentAnimationCurve.keys();
  bool same = waveShape_.size() == static_cast<size_t>(count) && waveShapeKeys_.size() == keys.size() &&
              (keys.empty() || std::memcmp(keys.data(), waveShapeKeys_.data(), keys.size() * sizeof(engine::Keyframe)) == 0);
  if (same) return waveShape_;
  waveShapeKeys_.assign(keys.begin(), keys.end());
  waveShape_.resize(static_cast<size_t>(count));
  int segment = 0;  // t rises along the rope: each read starts from the last key segment
  for (int i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(count - 1);
    waveShape_[static_cast<size_t>(i)] = currentAnimationCurve.Evaluate(t, segment);
  }
  return waveShape_;
}

void WebAnimator::DrawStraight() {
  if (m_lineRenderer->positionCount() != 2) m_lineRenderer->SetPositionCount(2);
  m_lineRenderer->positions[0] = origin->position();
  m_lineRenderer->positions[1] = end_;
}

static engine::Registration<WebAnimator> webAnimatorReg("WebAnimator", [](auto& f) {
  f.Field("m_lineRenderer", &WebAnimator::m_lineRenderer);
  f.Field("percision", &WebAnimator::percision);
  f.Field("straightenLineSpeed", &WebAnimator::straightenLineSpeed);
  f.Field("ropeAnimationCurves", &WebAnimator::ropeAnimationCurves);
  f.Field("StartWaveSize", &WebAnimator::StartWaveSize);
  f.Field("ropeProgressionCurve", &WebAnimator::ropeProgressionCurve);
  f.Field("ropeProgressionSpeed", &WebAnimator::ropeProgressionSpeed);
  f.Field("hitFX", &WebAnimator::hitFX);
  f.Field("hitOffset", &WebAnimator::hitOffset);
});
