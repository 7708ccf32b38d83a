// The service layer costs a steady gameplay frame nothing: with the
// stand-ins started, the remote settings in and the connectivity watch
// armed, and the ad units' first loading pass over, frames allocate no memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/alloc_count.h"
#include "engine/runtime.h"
#include "game/sim/sim_driver.h"
#include "services/services_settings.h"

TEST(ServicesFrame, SteadyFramesWithTheServicesRunningAllocateNothing) {
  SimOptions o;
  o.untilValue = 100000;
  o.services = services::LoadServicesSettings(std::filesystem::path(TETHERLINE_CONTENT_DIR) / "services.json");
  o.services->ads.fillRate = 1;  // no failed load is retried inside the measured frames
  SimSession s(o);
  for (int i = 0; i < 40 * 60; ++i) s.Step();  // start-up and the first loading pass over, watch armed
  long before = engine::AllocationsOnThisThread();
  for (int i = 0; i < 120; ++i) s.Step();
  EXPECT_EQ(engine::AllocationsOnThisThread() - before, 0);
}
