// The hit-point counter and the bar that shows it.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/ui/image.h"
#include "game/utilities/health/health_bar_shrink.h"
#include "game/utilities/health/health_system.h"

using Orvel::Utilities::HealthBarShrink;
using Orvel::Utilities::HealthSystem;

TEST(HealthSystem, DamageAndHealStayWithinBoundsAndAlwaysNotify) {
  struct Case {
    int max, start;
    bool damage;
    int amount, expected;
  } cases[] = {
      {6, 2, true, 3, 0},   // never below 0
      {6, 6, true, 1, 5},
      {6, 4, false, 5, 6},  // never above the maximum
      {6, 1, false, 2, 3},
  };
  // Each case expects exactly one call of the matching event and none of the other, even where the
  // amount is cut off: 3 damage to 2 points leaves 0 and still notifies once.
  for (const Case& c : cases) {
    HealthSystem h(c.max, c.start);
    int damaged = 0, healed = 0;
    h.AddOnDamaged([&] { ++damaged; });
    h.AddOnHealed([&] { ++healed; });
    if (c.damage) h.Damage(c.amount);
    else h.Heal(c.amount);
    EXPECT_EQ(h.Health(), c.expected);
    EXPECT_EQ(damaged, c.damage ? 1 : 0);
    EXPECT_EQ(healed, c.damage ? 0 : 1);
    EXPECT_FLOAT_EQ(h.HealthNormalized(), static_cast<float>(c.expected) / c.max);
  }
  EXPECT_EQ(HealthSystem(6).Health(), 6);
  EXPECT_EQ(HealthSystem(6, 9).Health(), 9) << "the initial value is taken as given";

  HealthSystem h(3);
  int calls = 0;
  // The id returned on adding is the handle for removal; after it the damage below must go
  // unheard.
  auto id = h.AddOnDamaged([&] { ++calls; });
  h.RemoveOnDamaged(id);
  h.Damage(1);
  EXPECT_EQ(calls, 0);
}

namespace {
// The runtime owns the bar and the images, and the raw pointers only look at them, so they must
// not be used once their object is destroyed. The health system is shared, which lets a test keep
// it beyond the bar.
struct Bar {
  engine::Runtime rt;
  HealthBarShrink* bar = nullptr;
  engine::Image* health = nullptr;
  engine::Image* damage = nullptr;
  std::shared_ptr<HealthSystem> system = std::make_shared<HealthSystem>(6);

  Bar() {
    auto& go = rt.CreateObject("Health Bar");
    bar = &go.AddComponent<HealthBarShrink>();
    health = &rt.CreateObject("Health", &go.transform()).AddComponent<engine::Image>();
    damage = &rt.CreateObject("Damage", &go.transform()).AddComponent<engine::Image>();
    bar->healthBar = health->ref<engine::Image>();
    bar->damageBar = damage->ref<engine::Image>();
    // Neither fill starts full, so the 1 seen by the tests must have been set by the bar.
    health->fillAmount = damage->fillAmount = 0.3f;
    bar->Initialize(system);
    rt.Frame(1.0f / 60);
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest whole frame: 0.58 s is 34.8 frames and runs 35, and 0.1 s
    // runs 6.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) rt.Frame(1.0f / 60);
  }
};
}  // namespace

TEST(HealthBarShrink, TheDamageFillLingersThenShrinksToTheHealth) {
  Bar b;
  EXPECT_FLOAT_EQ(b.health->fillAmount, 1);
  EXPECT_FLOAT_EQ(b.damage->fillAmount, 1);
  b.system->Damage(1);
  EXPECT_FLOAT_EQ(b.health->fillAmount, 5.0f / 6);
  EXPECT_FLOAT_EQ(b.damage->fillAmount, 1);
  // 35 frames are about 0.583 s, just inside the delay. The 6 that follow bring it to about 0.683
  // s, when the fill has lost some 0.08 of the 1/6 it has to lose.
  b.Seconds(0.58f);
  EXPECT_FLOAT_EQ(b.damage->fillAmount, 1) << "waits 0.6 s";
  b.Seconds(0.1f);
  EXPECT_LT(b.damage->fillAmount, 1);
  EXPECT_GT(b.damage->fillAmount, 5.0f / 6);
  // One full bar a second: 1/6 takes another ~0.17 s, reached ~0.77 s after the hit.
  b.Seconds(0.12f);
  EXPECT_LE(b.damage->fillAmount, 5.0f / 6 + 1e-4f);
  // The fill moves in steps of 1/60 a frame, so it may overshoot the health fill, but by less than
  // one step.
  EXPECT_GT(b.damage->fillAmount, 5.0f / 6 - 1.0f / 60);
  float settled = b.damage->fillAmount;
  b.Seconds(0.5f);
  EXPECT_FLOAT_EQ(b.damage->fillAmount, settled) << "stops once at or below the health fill";
}

TEST(HealthBarShrink, AHealDuringTheLagSetsBothFillsAtOnce) {
  Bar b;
  b.system->Damage(3);
  // Still inside the 0.6 s delay, so the damage fill is at 1 when the heal pulls it down to 4/6.
  b.Seconds(0.2f);
  b.system->Heal(1);
  EXPECT_FLOAT_EQ(b.health->fillAmount, 4.0f / 6);
  EXPECT_FLOAT_EQ(b.damage->fillAmount, 4.0f / 6);
}

TEST(HealthBarShrink, ABarBoundAgainShowsOnlyTheNewSystemAndOutlivesNothing) {
  Bar b;
  auto old = b.system;
  auto fresh = std::make_shared<HealthSystem>(4);
  b.bar->Initialize(fresh);
  old->Damage(2);  // the old system still calls, but the bar reads the new one
  // Full means 4 of 4 here; had the bar still read the old system it would show 4 of 6.
  EXPECT_FLOAT_EQ(b.health->fillAmount, 1);
  fresh->Damage(1);
  EXPECT_FLOAT_EQ(b.health->fillAmount, 0.75f);
  // The bar goes away before the systems it listened to.
  b.rt.Destroy(b.bar->gameObject());
  b.rt.Frame(1.0f / 60);
  // Both systems outlive the bar, so their events must no longer reach it. The fresh one goes from
  // 3 to 2, which shows that it still works without a listener.
  old->Damage(1);
  fresh->Damage(1);
  EXPECT_EQ(fresh->Health(), 2);
}
