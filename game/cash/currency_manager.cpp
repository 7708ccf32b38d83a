/*
 * Keeps the cash balance in the preference store and animates a text toward each new value. Add
 * and Deduct start the animation from the old balance and then store the new one, so the stored
 * amount is right even if the animation is stopped midway. UpdateText shows the stored balance
 * directly.
 */
#include "game/cash/currency_manager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/anim/animation.h"
#include "engine/component_registry.h"
#include "engine/prefs.h"
#include "engine/ui/text.h"
#include "game/data/strings_script.h"
#include "mediation/custom_ads_script.h"
#include "engine/event_channel.h"

void CurrencyManager::Awake() {
  // A second manager returns before subscribing, so one ad reward isn't added twice.
  if (Instance) return;
  Instance = ref<CurrencyManager>();
  // Cash the ad layer pays (the resume offer's reward).
  engine::Subscribe<TarnwickMediation::AdCashReward>(
      *this, [this](const TarnwickMediation::AdCashReward& r) { Add(r.amount, r.delay); });
}

int CurrencyManager::Amount() const { return engine::PlayerPrefs::GetInt(StringsScript::CurrencyAmount, startValue); }
void CurrencyManager::SetAmount(int value) { engine::PlayerPrefs::SetInt(StringsScript::CurrencyAmount, value); }

namespace {
// A stored balance near the ends of int must not overflow.
int Saturated(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

void CurrencyManager::Add(int value, float delay) {
  // This must come before SetAmount, since the animation takes the stored balance as its start.
  // Reversed, adding 50 to 100 would count from 150 to 200.
  StartTextAnimation(value, delay);
  SetAmount(Saturated(static_cast<long long>(Amount()) + value));
}

// Nothing here stops the balance from going below zero; callers test CanDeduct first if that
// matters.
void CurrencyManager::Deduct(int value, float delay) {
  StartTextAnimation(-value, delay);
  SetAmount(Saturated(static_cast<long long>(Amount()) - value));
}

void CurrencyManager::Show(int value) {
  if (valueText) valueText->text = std::to_string(value);
}

void CurrencyManager::UpdateText() { Show(Amount()); }
void CurrencyManager::ShowGfx() {
  if (_animation) _animation->Play(StringsScript::show_currency_gfx);
}
void CurrencyManager::HideGfx() {
  if (_animation) _animation->Play(StringsScript::hide_currency_gfx);
}

void CurrencyManager::StopTextAnimation() {
  if (textAnimation) StopCoroutine(textAnimation);
  textAnimation = {};
}

CurrencyManager::Steps CurrencyManager::StepsFor(int change) {
  int n = std::abs(change);
  // Larger changes take larger steps to keep the count short: 99 is 99 steps of 1, 250 is 50 steps
  // of 5, and 1234 is 24 steps of 50 with 34 left over. A change of 0 has no steps and leaves the
  // text alone.
  Steps s = n < 100 ? Steps{1, n, 0} : n <= 999 ? Steps{5, n / 5, n % 5} : Steps{50, n / 50, n % 50};
  if (change < 0) s.step = -s.step, s.remainder = -s.remainder;
  return s;
}

void CurrencyManager::StartTextAnimation(int change, float delay) {
  // Two running animations would write to the same text in turn, so the earlier one ends here.
  StopTextAnimation();
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine's frame. Captures would be lost with the lambda while the task is still waiting.
  auto task = [](CurrencyManager* self, int change, float delay) -> engine::Task {
    long long initial = self->Amount();  // runs before the new balance is stored
    Steps s = StepsFor(change);
    co_await engine::WaitForSeconds(delay);
    // With the remainder added first, the last step lands exactly on the new balance: 1000 plus
    // 1234 starts at 1034, first shows 1084 and ends at 2234.
    initial += s.remainder;
    for (int i = 0; i < s.count; ++i) {
      co_await engine::WaitForEndOfFrame();
      initial += s.step;
      self->Show(Saturated(initial));
    }
  };
  textAnimation = StartCoroutine(task(this, change, delay));
}

static engine::Registration<CurrencyManager> currencyManagerReg("CurrencyManager", [](auto& f) {
  f.Field("startValue", &CurrencyManager::startValue);
  f.Field("valueText", &CurrencyManager::valueText);
  f.Field("_animation", &CurrencyManager::_animation);
});
