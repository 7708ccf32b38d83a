#pragma once
// Tweens: values moved over time by the engine, with easing, delays,
// completion callbacks and sequences. Tweens start at once, read their start
// value when they begin, run on game time unless told otherwise, and end
// quietly (no callback) when the object they are linked to is destroyed.
//
//   auto& tw = Tweens::Current();
//   tw.Sequence().AppendInterval(2.1f).Append(tw.Scale(bone, Vector3::zero(), 0.25f))
//       .OnComplete([=] { Destroy(enemy); });
//   tw.ShakePosition(camera, 1, {0, 0.1f, 0});   // overlapping shakes add up
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/runtime.h"

namespace engine {

class Tween {
 public:
  virtual ~Tween() = default;

  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  // Real time instead of game time (slow motion and pauses do not slow it).
  Tween& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  // Ends the tween quietly once obj is destroyed.
  Tween& SetLink(const GameObject& obj) { return SetLink(obj.life()); }
  Tween& SetLink(std::weak_ptr<void> life) { link_ = std::move(life); linked_ = true; return *this; }

  void Kill() { killed_ = true; }
  // Jumps to the end: the final value is set and the callback runs.
  void Complete();
  bool isActive() const { return !killed_ && !done_; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }
  std::weak_ptr<Tween> handle() { return self_; }

  // Moves the tween on by dt seconds; true once it has ended.
  bool Step(float dt);

 protected:
  virtual void Begin() {}             // read start values
  virtual void Apply(float eased) {}  // set the value at eased progress
  virtual void Finish() {}
  virtual float EaseOf(float t) const { return Evaluate(ease_, t); }
  float duration_ = 0;

 private:
  friend class Tweens;
  friend class Sequence;
  bool TargetGone() const { return linked_ && link_.expired(); }
  Runtime* runtime_ = nullptr;
  std::weak_ptr<Tween> self_;
  Ease ease_ = Ease::OutQuad;
  float delay_ = 0;
  float clock_ = 0;    // time given to the tween, delay included
  float elapsed_ = 0;  // time since it began
  bool unscaled_ = false;
  bool begun_ = false, done_ = false, killed_ = false;
  bool inSequence_ = false;
  bool linked_ = false;
  std::weak_ptr<void> link_;
  std::function<void()> onComplete_;
};

// Children placed on a timeline: Append runs after what is there, Join with
// the last appended, Insert at a set time. A child whose object is destroyed
// ends quietly and the sequence goes on.
class Sequence : public Tween {
 public:
  Sequence& Append(Tween& t);
  Sequence& Join(Tween& t);
  Sequence& Insert(float at, Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }

 protected:
  void Apply(float) override;
  float EaseOf(float t) const override { return t; }

 private:
  struct Child {
    float start;
    std::shared_ptr<Tween> tween;
  };
  void Place(float at, Tween& t);
  std::vector<Child> children_;
  float cursor_ = 0, lastStart_ = 0;
};

class Tweens : public System {
 public:
  explicit Tweens(Runtime& rt) : rt_(rt) {}
  static Tweens& Current() { return Runtime::Current().GetSystem<Tweens>(); }

  Tween& Move(Transform& t, Vector3 to, float duration);       // world position
  Tween& LocalMove(Transform& t, Vector3 to, float duration);
  Tween& Scale(Transform& t, Vector3 to, float duration);      // local scale
  Tween& Scale(Transform& t, float to, float duration) { return Scale(t, Vector3(to, to, to), duration); }
  Tween& Rotate(Transform& t, Vector3 eulerTo, float duration);  // world rotation
  Tween& Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  Tween& ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
  // Fades only the alpha of a colour.
  Tween& Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration);
  // Shakes move the local position (or turn the local rotation, degrees per
  // axis) by offsets that fade out and end at zero, so the object comes back
  // to where it would be without them; overlapping shakes add up.
  Tween& ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);
  Tween& ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
  class Sequence& Sequence();

  // Kills every tween linked to obj (no callbacks).
  int Kill(const GameObject& obj);
  int activeCount() const;

  void AfterUpdate() override;

 private:
  template <class T, class... A>
  T& Add(A&&... args);
  Runtime& rt_;
  std::vector<std::shared_ptr<Tween>> active_;
  std::vector<std::shared_ptr<Tween>> stepping_;
};

}  // namespace engine
