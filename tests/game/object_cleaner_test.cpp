#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "game/gc/object_cleaner.h"

TEST(ObjectCleaner, DebrisLeavesRayCastsThenVanishesAfterDelayAndFadeInGameTime) {
  engine::Runtime rt;
  auto& cleaner = rt.CreateObject("cleaner").AddComponent<ObjectCleaner>();
  EXPECT_EQ(ObjectCleaner::Instance.get(), &cleaner);
  auto& piece = rt.CreateObject("piece");
  auto& shard = rt.CreateObject("shard", &piece.transform());
  engine::Ref<engine::GameObject> handle = piece.ref();
  cleaner.Dissolve(piece);
  EXPECT_EQ(shard.layer(), engine::kIgnoreRaycastLayer);

  // 2 s of slow motion at 0.2 count as 0.4 s; the remaining 3.6 s run at full speed.
  engine::Time::SetTimeScale(0.2f);
  rt.RunFrames(100, 0.02f);
  engine::Time::SetTimeScale(1);
  rt.RunFrames(175, 0.02f);  // 3.5 s: game time 3.9 of the 4 s
  ASSERT_TRUE(handle);
  // Caught by a catch zone meanwhile: switched off, and still removed on time.
  handle->SetActive(false);
  rt.RunFrames(10, 0.02f);
  EXPECT_FALSE(handle);
}
