/*
 * Plays more impacts than Haptics keeps, checking that the listener hears every one while the
 * record stays at its limit.
 */
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "services/haptics.h"

using services::Haptics;
using services::HapticType;

TEST(Haptics, KeepsTheMostRecentImpactsAndTellsTheListenerOfEach) {
  engine::Runtime rt;
  Haptics& h = Haptics::Of(rt);
  int heard = 0;
  h.onPlay = [&](HapticType) { ++heard; };
  for (size_t i = 0; i < Haptics::kRecorded * 3; ++i) h.Play(HapticType::SoftImpact);
  h.Play(HapticType::HeavyImpact);
  EXPECT_EQ(heard, static_cast<int>(Haptics::kRecorded * 3 + 1));
  ASSERT_EQ(h.played().size(), Haptics::kRecorded);
  EXPECT_EQ(h.played().back(), HapticType::HeavyImpact);
  // Three times kRecorded soft impacts came first, so one heavy impact leaves a soft one in front.
  EXPECT_EQ(h.played().front(), HapticType::SoftImpact);
}
