/*
 * Finds layers by name and switches off collisions between pairs of layers in the physics world.
 * The two Keep functions only add ignored pairs; neither restores one.
 */
#include "game/data/layers.h"

#include <array>
#include <utility>

#include "engine/physics/physics.h"

// The match is exact and case-sensitive: "Wall" gives 8, "wall" gives -1.
int Layers::FromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 10> kNames{{{"Default", Default},
                                                                             {"IgnoreRaycast", IgnoreRaycast},
                                                                             {"Wall", Wall},
                                                                             {"Enemy", Enemy},
                                                                             {"Player", Player},
                                                                             {"Hookable", Hookable},
                                                                             {"EnemyZone", EnemyZone},
                                                                             {"Weapon", Weapon},
                                                                             {"Thrown", Thrown},
                                                                             {"HeroLimbs", HeroLimbs}}};
  for (auto& [n, layer] : kNames) {
    if (n == name) return layer;
  }
  return -1;
}

void Layers::KeepEnemyLayersApart() {
  auto apart = [](int a, int b) {
    // Skips pairs already ignored, so repeated calls, such as one from each enemy's Awake, change
    // nothing more.
    if (!engine::Physics::GetIgnoreLayerCollision(a, b)) engine::Physics::IgnoreLayerCollision(a, b);
  };
  // Covers all 32 layer numbers, named or not, and each of the two layers against itself: zones
  // ignore zones, weapons ignore weapons.
  for (int layer = 0; layer < 32; ++layer) {
    if (layer != Player) apart(EnemyZone, layer);
    if (layer != Player && layer != Enemy && layer != Hookable) apart(Weapon, layer);
  }
}

void Layers::KeepHeroLimbsApart(int heroLayer) {
  // HeroLimbs is in its own list so that limb ignores limb.
  for (int layer : {heroLayer, HeroLimbs, EnemyZone, Weapon}) engine::Physics::IgnoreLayerCollision(HeroLimbs, layer);
}
