// Each kind of level paints with its own look from Art/Looks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object_tree.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/art/level_look.h"

namespace {
// Looks for an exact colour match on any vertex of the frame, so it works only for colours that
// are drawn unblended and that differ between looks.
bool Drew(const engine::NullRenderBackend::Frame& f, engine::Color c) {
  return std::any_of(f.vertices.begin(), f.vertices.end(), [&](const engine::Vertex& v) { return v.color == c; });
}
}  // namespace

TEST(LevelLook, EveryLevelPaintsItsWallsInItsOwnLook) {
  struct Case {
    const char* level;
    const char* look;
  } cases[] = {{"Levels/Level 2", "jungle"}, {"Levels/Level 5", "city"}, {"Levels/Level 9", "railroad"},
               {"Levels/Tutorial 1", "tutorial"}};
  const char* looks[] = {"jungle", "city", "railroad", "tutorial"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine::RuntimeOptions options;
    options.rethrowErrors = true;
    engine::Runtime rt(options);
    auto& cam = rt.CreateObject("camera").AddComponent<engine::Camera>();
    cam.orthographicSize = 12;
    cam.transform().SetPosition({0, 11, -20});
    engine::Instantiate(engine::Resources::Load(c.level));
    rt.RunFrames(1, 1.0f / 60);
    auto& render = rt.GetSystem<engine::RenderSystem>();
    render.DrawFrame();
    // No other backend was set, so the runtime draws to the null one, which keeps the vertices of
    // the frame. The cast would be invalid with any other backend.
    const auto& frame = static_cast<engine::NullRenderBackend&>(render.renderer().backend()).frame();
    for (const char* other : looks) {
      LevelLook l = LevelLook::Named(other);
      // Turned into a string so that the text is compared, not the two pointers.
      bool own = std::string(other) == c.look;
      // Checks both ways: the level's own colours must appear, and those of the three other looks
      // must not.
      EXPECT_EQ(Drew(frame, l.wall), own) << other << " walls";
      EXPECT_EQ(Drew(frame, l.wallLight), own) << other << " lit edges";
    }
  }
}

// A bad look name must fail with a message that leads to the content at fault, so the text is
// checked as well as the error type. Returning without an error fails the test.
TEST(LevelLook, AnUnknownLookNamesTheFile) {
  engine::Runtime rt;
  try {
    LevelLook::Named("moon");
    FAIL() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Looks.json: no look named 'moon'"), std::string::npos) << e.what();
  }
}
