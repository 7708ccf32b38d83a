/*
 * Drops a body onto a static catch zone and checks that the contact switches it off and makes it a
 * child of the zone.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/runtime.h"
#include "game/gc/garbage_collecter.h"

TEST(GarbageCollecter, WhateverFallsInIsSwitchedOffAndFiledUnderTheZone) {
  engine::Runtime rt;
  auto& zone = rt.CreateObject("catch zone");
  zone.transform().SetPosition({0, -10, 0});
  zone.AddComponent<engine::BoxCollider>().size = {20, 1, 1};
  zone.AddComponent<GarbageCollecter>();

  auto& crate = rt.CreateObject("fragment");
  crate.transform().SetPosition({1, -5, 0});
  crate.AddComponent<engine::BoxCollider>();
  crate.AddComponent<engine::Rigidbody>();
  // Two seconds of simulated time let the fragment fall from y -5 to the zone's top face, at -10 +
  // 0.5 = -9.5.
  rt.RunFrames(120, 1.0f / 60);
  EXPECT_FALSE(crate.activeSelf());
  EXPECT_EQ(crate.transform().parent(), &zone.transform());
  EXPECT_LT(crate.transform().position().y, -8.0f) << "it keeps its world position";
}
