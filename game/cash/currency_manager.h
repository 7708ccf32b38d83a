#pragma once
// The cash balance and its on-screen counter: every change is stored at once,
// while the counter counts toward the new value, a step a frame, after a
// short delay. The counter slides in and out with two clips.
#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"
#include "engine/task.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class CurrencyManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<CurrencyManager> Instance;

  int startValue = 0;
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Animation> _animation;
  engine::Coroutine textAnimation;

  int Amount() const;
  void SetAmount(int value);

  void Awake() override;
  void Start() override { UpdateText(); }
  void Add(int value, float delay);
  void Deduct(int value, float delay);
  bool CanDeduct(int value) const { return Amount() >= value; }
  void UpdateText();
  void ShowGfx();
  void HideGfx();
  void StopTextAnimation();

  // The steps the counter takes for a change: step size, count and the remainder
  // added with the first step (for a negative change, step and remainder are negative).
  struct Steps {
    int step, count, remainder;
  };
  static Steps StepsFor(int change);

 private:
  void StartTextAnimation(int change, float delay);
  void Show(int value);
};
