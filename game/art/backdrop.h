#pragma once
// Backdrop: the level's background, painted from its LevelLook — a sky
// gradient and two silhouette layers that scroll slower than the walls, so
// the level has depth while the camera climbs. It fills whatever the camera
// sees, wherever the backdrop object itself sits (normal levels carry it with
// the camera, tutorials leave it in place).
#include <optional>
#include <string>

#include "engine/render/drawable.h"
#include "game/art/level_look.h"

struct BackdropView;

class Backdrop : public engine::Drawable {
 public:
  std::string look;  // a name in Art/Looks; empty: the level's environment

  void Awake() override;
  void Draw(engine::Renderer& r) override;
  // The look this level paints with (read from content on first use).
  const LevelLook& Look();

 private:
  void DrawCanopy(engine::Renderer& r, const BackdropView& v);
  void DrawSkyline(engine::Renderer& r, const BackdropView& v);
  void DrawRails(engine::Renderer& r, const BackdropView& v);
  void DrawPlain(engine::Renderer& r, const BackdropView& v);
  std::optional<LevelLook> look_;
};

// The look of the level an object belongs to: its LevelInfo's backdrop, or
// the level's environment when the backdrop names none.
LevelLook LookOfLevelAround(const engine::GameObject& inside);
