/*
 * Moves values over time by giving each tween slices of time and writing back eased results.
 * Tweens::Add stores a tween in active_; AfterUpdate steps the active ones that stand outside a
 * sequence, then drops ended and sequenced tweens from the list. Step waits out the delay, calls
 * Begin once, then Apply, and at full progress Finish and the completion callback. A Sequence is
 * itself a tween whose Apply drives its children from its own elapsed time.
 */
#include "engine/anim/tweens.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- one tween ----------------------------------------------------------------

bool Tween::Step(float dt) {
  if (killed_ || done_) return true;
  // Tested before Begin and Apply, so setters holding plain Transform pointers are not called once
  // the linked object is gone.
  if (TargetGone()) {
    killed_ = true;
    return true;
  }
  clock_ += std::max(dt, 0.0f);
  float local = clock_ - delay_;
  if (local < 0) return false;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  elapsed_ = std::min(local, duration_);
  // A zero duration is complete at once and is never divided by. With delay 1 and duration 2, a
  // clock of 2.5 gives local 1.5 and progress 0.75.
  float progress = duration_ > 0 ? std::clamp(local / duration_, 0.0f, 1.0f) : 1.0f;
  Apply(EaseOf(progress));
  if (progress < 1 || killed_) return killed_;
  Finish();
  done_ = true;
  if (onComplete_) {
    // done_ is already set and the function moved to a local, so the callback sees an ended tween
    // and may replace onComplete_ while running.
    auto fn = std::move(onComplete_);
    if (runtime_) runtime_->Guard("tween completion", fn);
    else fn();
  }
  return true;
}

void Tween::Complete() {
  // The huge step outruns the delay too, and Begin still runs first if the tween had not started.
  if (isActive()) Step(1e9f);
}

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::Slerp(a, b, t); }

// Reads its start value in Begin, after the delay, so a delayed tween sets off from wherever the
// value is by then.
template <class V>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {
    duration_ = std::max(duration, 0.0f);
  }

 protected:
  void Begin() override { from_ = get_(); }
  void Apply(float e) override { set_(Lerp(from_, to_, e)); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V from_{}, to_;
};

// Its duration stays 0, so the first step that reaches its start ends it and runs the function.
class CallbackTween : public Tween {
 public:
  explicit CallbackTween(std::function<void()> fn) { OnComplete(std::move(fn)); }
};

class ShakeTween : public Tween {
 public:
  ShakeTween(Transform& t, bool rotation, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
             bool fadeOut)
      : t_(t), rotation_(rotation), strength_(strength), vibrato_(vibrato), randomness_(randomness),
        snapping_(snapping), fadeOut_(fadeOut) {
    duration_ = std::max(duration, 0.0f);
    SetEase(Ease::Linear);
  }
  RandomSource* random = nullptr;

 protected:
  // Way points: zero, then alternating directions with the spread that
  // randomness allows and an amplitude that fades, then zero again.
  void Begin() override {
    // Two segments at least, so one point lies between the zero ends. Vibrato 10 over 0.5 seconds
    // gives n = 5; with fading, points 1 to 4 have amplitudes 0.8, 0.6, 0.4 and 0.2.
    int n = std::max(2, static_cast<int>(std::lround(vibrato_ * duration_)));
    points_.assign(n + 1, Vector3{});
    float angle = random->Range(0.0f, 360.0f);
    for (int i = 1; i < n; ++i) {
      float amp = fadeOut_ ? 1.0f - static_cast<float>(i) / n : 1.0f;
      angle += 180.0f + random->Range(-randomness_, randomness_);
      float a = angle * kDeg2Rad;
      points_[i] = Vector3(std::cos(a) * strength_.x, std::sin(a) * strength_.y, random->Range(-1.0f, 1.0f) * strength_.z) * amp;
    }
  }
  void Apply(float p) override {
    float f = p * (points_.size() - 1);
    // At p = 1, f is the last index; the cap keeps i + 1 in range and the blend lands fully on the
    // closing zero.
    size_t i = std::min(static_cast<size_t>(f), points_.size() - 2);
    Vector3 offset = Vector3::LerpUnclamped(points_[i], points_[i + 1], f - i);
    if (snapping_) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    MoveBy(offset);
  }
  void Finish() override { MoveBy({}); }

 private:
  // Only the change of offset is applied, so other motion and other shakes keep theirs.
  void MoveBy(Vector3 offset) {
    if (rotation_) {
      t_.SetLocalRotation((t_.localRotation() * Quaternion::Euler(applied_).inverse() * Quaternion::Euler(offset)).normalized());
    } else {
      t_.SetLocalPosition(t_.localPosition() + (offset - applied_));
    }
    applied_ = offset;
  }
  Transform& t_;
  bool rotation_;
  Vector3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_, fadeOut_;
  std::vector<Vector3> points_;
  Vector3 applied_;
};
}  // namespace

// ---- sequences ------------------------------------------------------------------

void Sequence::Place(float at, Tween& t) {
  // Delay and duration are read here, so set them, and fill a nested sequence, before placing. The
  // shared pointer keeps the child alive after AfterUpdate drops it from active_.
  t.inSequence_ = true;
  children_.push_back({at, t.self_.lock()});
  duration_ = std::max(duration_, at + t.delay_ + t.duration_);
}

Sequence& Sequence::Append(Tween& t) {
  lastStart_ = cursor_;
  Place(cursor_, t);
  cursor_ += t.delay_ + t.duration_;
  return *this;
}

Sequence& Sequence::Join(Tween& t) {
  Place(lastStart_, t);
  // The cursor moves only if the joined tween ends later: 3 seconds joined to 1 second appended at
  // 0 puts the next Append at 3.
  cursor_ = std::max(cursor_, lastStart_ + t.delay_ + t.duration_);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween& t) {
  Place(at, t);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  cursor_ += std::max(seconds, 0.0f);
  duration_ = std::max(duration_, cursor_);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto cb = std::make_shared<CallbackTween>(std::move(fn));
  cb->self_ = cb;
  cb->runtime_ = Tween::runtime_;
  // Neither cursor_ nor lastStart_ moves, so the next Append starts at the callback's time and
  // Join still aligns with the last appended tween.
  Place(cursor_, *cb);
  return *this;
}

void Sequence::Apply(float) {
  for (size_t i = 0; i < children_.size(); ++i) {
    Child c = children_[i];  // a callback may append to this sequence
    // The child is stepped by the gap between its place on the timeline and its own clock: started
    // at 2, with elapsed_ 2.5 and clock 0.25, it gets 0.25. Its own unscaled setting plays no
    // part.
    float local = elapsed_ - c.start;
    if (local >= 0 && c.tween->isActive()) c.tween->Step(local - c.tween->clock_);
  }
}

// ---- the service ---------------------------------------------------------------

template <class T, class... A>
T& Tweens::Add(A&&... args) {
  auto t = std::make_shared<T>(std::forward<A>(args)...);
  t->self_ = t;
  t->runtime_ = &rt_;
  active_.push_back(t);
  return *t;
}

Tween& Tweens::Move(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return Add<ValueTween<Vector3>>([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration)
      .SetLink(t.gameObject());
}

Tween& Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return Add<ValueTween<Vector3>>([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to, duration)
      .SetLink(t.gameObject());
}

Tween& Tweens::Scale(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return Add<ValueTween<Vector3>>([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to, duration)
      .SetLink(t.gameObject());
}

Tween& Tweens::Rotate(Transform& t, Vector3 eulerTo, float duration) {
  Transform* p = &t;
  return Add<ValueTween<Quaternion>>([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); },
                                     Quaternion::Euler(eulerTo), duration)
      .SetLink(t.gameObject());
}

Tween& Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  // No link is set, so what get and set capture must outlive the tween unless the caller adds
  // SetLink.
  return Add<ValueTween<float>>(std::move(get), std::move(set), to, duration);
}

Tween& Tweens::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  return Add<ValueTween<Color>>(std::move(get), std::move(set), to, duration);
}

Tween& Tweens::Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration) {
  // The alpha alone is tweened; the colour is read again at each step.
  return Add<ValueTween<float>>([get] { return get().a; },
                                [get, set](float a) {
                                  Color c = get();
                                  c.a = a;
                                  set(c);
                                },
                                alpha, duration);
}

Tween& Tweens::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                             bool fadeOut) {
  auto& s = Add<ShakeTween>(t, false, duration, strength, vibrato, randomness, snapping, fadeOut);
  s.random = &rt_.random();
  return s.SetLink(t.gameObject());
}

Tween& Tweens::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  auto& s = Add<ShakeTween>(t, true, duration, strength, vibrato, randomness, false, fadeOut);
  s.random = &rt_.random();
  return s.SetLink(t.gameObject());
}

// The class keyword is needed because this method's name hides the type.
Sequence& Tweens::Sequence() { return Add<class Sequence>(); }

int Tweens::Kill(const GameObject& obj) {
  std::weak_ptr<void> life = obj.life();
  int n = 0;
  for (auto& t : active_) {
    // Neither pointer ordering before the other means both share one owner, a test that works even
    // after expiry.
    bool same = t->linked_ && !t->link_.owner_before(life) && !life.owner_before(t->link_);
    if (same && t->isActive()) {
      t->Kill();
      ++n;
    }
  }
  return n;
}

int Tweens::activeCount() const {
  int n = 0;
  for (auto& t : active_) n += !t->inSequence_ && t->isActive() && !t->TargetGone();
  return n;
}

void Tweens::AfterUpdate() {
  stepping_ = active_;  // callbacks may start new tweens
  const TimeState& time = rt_.time();
  for (auto& t : stepping_) {
    // Checked at each tween's turn, since an earlier callback may have killed it or placed it in a
    // sequence.
    if (t->inSequence_ || !t->isActive()) continue;
    t->Step(t->unscaled_ ? time.unscaledDeltaTime : time.deltaTime);
  }
  stepping_.clear();
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [](const std::shared_ptr<Tween>& t) { return t->inSequence_ || !t->isActive(); }),
                active_.end());
}

}  // namespace engine
