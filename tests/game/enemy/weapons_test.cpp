// The weapons in hand and thrown, the blast and the barrel in a small arena level.
#include <gtest/gtest.h>

#include <array>

#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"
#include "game/enemy/enemy.h"
#include "game/enemy/weapons/bomb.h"
#include "game/enemy/weapons/enemy_barrel.h"
#include "game/enemy/weapons/ranged.h"
#include "game/enemy/weapons/weapon.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/player/web_shooter.h"
#include "tests/support/enemy_arena.h"
#include "tests/support/game_access.h"

namespace {

// Runs until the thrower lets its weapon go; returns the weapon in flight.
engine::Ref<Ranged> WaitForThrow(SimSession& s, Enemy& thrower) {
  engine::Ref<Ranged> held;
  RunUntil(s, 8, [&] {
    if (thrower.weapon) held = thrower.weapon.get()->ref<Ranged>();
    return held && held->IsFlying();
  });
  return held;
}

}  // namespace

TEST(Weapons, AnAxeThatMeetsAStandingHeroCostsAHitPoint) {
  EnemyArena arena(-1.5f, {{"Thrower", "Templates/Enemies/Axe", 3}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  engine::Ref<Ranged> axe = WaitForThrow(s, EnemyAt(0));
  ASSERT_TRUE(axe);
  ASSERT_TRUE(RunUntil(s, 2, [&] { return !axe || axe->IsDestroyed(); }));
  EXPECT_EQ(Hero().playerHealth, Hero().maxPlayerHealth - 1);
  EXPECT_TRUE(RunUntil(s, 1, [] { return bool(EnemyAt(0).weapon); })) << "a fresh axe once the throw ends";
}

TEST(Weapons, AnAxeThatMeetsASwingingHeroReturnsOnceAndKillsTheEnemyItTouches) {
  EnemyArena arena(-1.5f, {{"Thrower", "Templates/Enemies/Axe", 3}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& thrower = EnemyAt(0);
  engine::Ref<Ranged> axe = WaitForThrow(s, thrower);
  ASSERT_TRUE(axe);
  ShootRight(s);  // the hero flies at the thrower, into the axe
  ASSERT_TRUE(RunUntil(s, 3, [&] { return !axe || axe->IsDestroyed(); }));
  EXPECT_TRUE(!axe || axe->IsThrownBack());
  EXPECT_TRUE(thrower.IsDead());
  EXPECT_EQ(Hero().playerHealth, Hero().maxPlayerHealth) << "a hero in motion is not hurt";
}

// The physics world keeps a weapon in hand apart from its bearer's body: for
// good with a sword, and for a thrown weapon until its strike begins, so the
// axe in flight meets its thrower again (and the fresh one in hand does not).
TEST(Weapons, AThrownWeaponIsSimulatedOnlyOnceThrownAndHitsAHeroTouchingItAsItLeaves) {
  EnemyArena arena(-1.5f, {{"Thrower", "Templates/Enemies/Axe", 3}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& thrower = EnemyAt(0);
  ASSERT_TRUE(thrower.weapon);
  engine::Ref<Ranged> axe = thrower.weapon.get()->ref<Ranged>();
  ASSERT_TRUE(axe);
  engine::Rigidbody& body = *axe->GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(body.simulated) << "in hand";
  // He stands on the axe in its bearer's hand, kept from the bearer's body.
  engine::Physics::IgnoreCollision(*Hero()._collider, *thrower._collider);
  Hero().transform().SetPosition({axe->transform().position().x, 0, 0});
  Hero().webShooter->SetFloorWall();
  ASSERT_TRUE(RunUntil(s, 8, [&] { return !axe || axe->IsAttacking(); }));
  ASSERT_TRUE(axe);
  EXPECT_TRUE(body.simulated) << "thrown";
  ASSERT_TRUE(RunUntil(s, 1, [&] { return !axe || axe->IsDestroyed(); })) << "it meets him at once";
  EXPECT_EQ(Hero().playerHealth, Hero().maxPlayerHealth - 1);
}

TEST(Weapons, AWeaponInHandIsKeptApartFromItsBearer) {
  EnemyArena arena(-1.5f, {{"Thrower", "Templates/Enemies/Axe", 3}, {"Swordsman", "Templates/Enemies/Sword", -5}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& thrower = EnemyAt(0);
  Enemy& swordsman = EnemyAt(1);
  auto apart = [](Weapon& w, Enemy& e) { return engine::Physics::GetIgnoreCollision(*w._collider, *e._collider); };
  ASSERT_TRUE(thrower.weapon && swordsman.weapon);
  EXPECT_TRUE(apart(*thrower.weapon, thrower));
  EXPECT_TRUE(apart(*swordsman.weapon, swordsman));
  engine::Ref<Ranged> axe = WaitForThrow(s, thrower);
  ASSERT_TRUE(axe);
  EXPECT_FALSE(apart(*axe, thrower));
  ASSERT_TRUE(RunUntil(s, 3, [&] { return thrower.weapon && thrower.weapon.get() != axe.get(); }));
  EXPECT_TRUE(apart(*thrower.weapon, thrower));
  EXPECT_TRUE(apart(*swordsman.weapon, swordsman));
}

TEST(Weapons, ABombOnAStandingHeroExplodesAndCostsOneHitPoint) {
  EnemyArena arena(-1.5f, {{"Bomber", "Templates/Enemies/Bomber", 3}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  engine::Ref<Ranged> bomb = WaitForThrow(s, EnemyAt(0));
  ASSERT_TRUE(bomb);
  ASSERT_TRUE(RunUntil(s, 2, [&] { return !bomb || bomb->IsDestroyed(); }));
  EXPECT_EQ(Hero().playerHealth, Hero().maxPlayerHealth - 1);
  EXPECT_FALSE(EnemyAt(0).IsDead()) << "the bomber stood outside the blast";
}

// Where the blast's query puts the hero and the enemy among what it finds (-1: not found).
struct BlastOrder {
  int hero = -1, enemy = -1;
};
BlastOrder OrderAt(const Bomb& bomb, const Enemy& enemy) {
  std::array<engine::Collider*, 32> found{};
  int n = engine::Physics::OverlapSphereNonAlloc(bomb.transform().position(), bomb.explosionRadius, found,
                                                 bomb.layerMask, engine::QueryTriggerInteraction::Ignore);
  BlastOrder order;
  for (int i = 0; i < n; ++i) {
    engine::GameObject& go = found[static_cast<size_t>(i)]->gameObject();
    if (order.hero < 0 && go.GetComponent<Player>()) order.hero = i;
    if (order.enemy < 0 && go.GetComponent<Enemy>().get() == &enemy) order.enemy = i;
  }
  return order;
}

TEST(Weapons, ABlastStopsAtAStandingHeroSoTheEnemyBehindHimLives) {
  EnemyArena arena(-1.5f, {{"Bomber", "Templates/Enemies/Bomber", 3}, {"Behind", "Templates/Enemy", -3, 0, false}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  engine::Ref<Ranged> thrown = WaitForThrow(s, EnemyAt(0));
  ASSERT_TRUE(thrown);
  engine::Ref<Bomb> bomb = thrown->gameObject().GetComponent<Bomb>();
  ASSERT_TRUE(bomb);
  Enemy& behind = EnemyAt(1);
  // The bomb goes off at the first point of its flight where the blast's
  // query meets the standing hero first and the enemy behind him after him.
  bool exploded = false;
  while (!exploded && bomb->IsAttacking()) {
    BlastOrder order = OrderAt(*bomb, behind);
    if (order.hero >= 0 && order.enemy > order.hero) {
      bomb->Explode();
      exploded = true;
    } else {
      s.Step();
    }
  }
  ASSERT_TRUE(exploded) << "no point of the flight had the enemy behind the hero in the blast";
  EXPECT_EQ(Hero().playerHealth, Hero().maxPlayerHealth - 1);
  EXPECT_FALSE(behind.IsDead()) << "the blast ended at the hero";
}

TEST(Weapons, AShieldPushesTheHeroBackWithoutDamage) {
  EnemyArena arena(-3, {{"Guard", "Templates/Enemies/Shield", 1.5f}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  ShootRight(s);  // the web catches the shield; the hero flies at it
  ASSERT_TRUE(RunUntil(s, 2, [] { return Hero().State() == PlayerState::FreeFall; })) << "pushed back";
  RunUntil(s, 6, [] { return false; });  // the bearer's strikes do no harm either
  EXPECT_EQ(Hero().playerHealth, Hero().maxPlayerHealth);
  EXPECT_FALSE(EnemyAt(0).IsDead());
}

TEST(Weapons, ABarrelBreaksOnceAndItsStavesFlyApart) {
  nlohmann::json barrel = nlohmann::json::array({{{"template", "Templates/Barrel"}, {"name", "Barrel"}, {"position", {-2.6, 0, 0}}}});
  EnemyArena arena(-3, {{"Far", "Templates/Enemy", 5}}, barrel);
  SimSession s(arena.Options());
  s.Step();
  auto b = Manager().currentLevel->transform().Find("Props/Barrel")->gameObject().GetComponent<EnemyBarrel>();
  ASSERT_TRUE(b);
  ASSERT_TRUE(RunUntil(s, 1, [&] { return b->IsBroken(); })) << "the hero touches it";
  for (auto& p : b->parts) EXPECT_TRUE(p->enabled() && !p->isKinematic);
  b->Break();  // a second break does nothing
  EXPECT_TRUE(b->IsBroken());
}

TEST(Weapons, ASwordIsSimulatedOnlyWhileItStrikesAndHitsAHeroTouchingItOncePerStrike) {
  EnemyArena arena(-1.2f, {{"Swordsman", "Templates/Enemies/Sword", 0.5f}});
  SimSession s(arena.Options());
  s.Step();
  s.Step();
  Enemy& e = EnemyAt(0);
  engine::Ref<Weapon> sword = e.weapon;
  ASSERT_TRUE(sword && sword->_collider);
  engine::Rigidbody& body = *sword->GetComponent<engine::Rigidbody>();
  // He stands on the blade in its bearer's hand, kept from the bearer's body (or he would strike it).
  engine::Physics::IgnoreCollision(*Hero()._collider, *e._collider);
  for (int strike = 1; strike <= 2; ++strike) {
    engine::Vector3 blade = sword->transform().TransformPoint({0, -0.5f, 0});
    Hero().transform().SetPosition({blade.x, 0, 0});
    Hero().webShooter->SetFloorWall();
    ASSERT_GT(blade.y, 0.2f) << "within his height";
    ASSERT_LT(blade.y, 1.5f) << "within his height";
    EXPECT_FALSE(body.simulated) << "idle in hand, before strike " << strike;
    int health = Hero().playerHealth;
    ASSERT_TRUE(RunUntil(s, 8, [&] { return Hero().playerHealth < health; })) << "strike " << strike << " hits";
    RunUntil(s, 0.6, [] { return false; });  // the rest of the swing
    EXPECT_EQ(Hero().playerHealth, health - 1) << "one hit point a strike";
    EXPECT_FALSE(body.simulated) << "out again after strike " << strike;
    ASSERT_TRUE(RunUntil(s, 4, [] { return Hero().State() == PlayerState::Idle; }));
  }
}
