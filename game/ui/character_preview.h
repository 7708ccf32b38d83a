#pragma once
// CharacterPreview: a picture of one of the hero's characters, drawn from the
// hero's own model of it (its shapes as they stand in the model's frame),
// fitted into the element's rectangle and tinted by its colour (white shows
// the character as it plays); a silhouette is the figure in its colour alone.
#include <vector>

#include "engine/ref.h"
#include "engine/ui/graphic.h"
#include "game/data/game_data.h"

namespace engine {
class ShapeRenderer;
}
class PlayerModel;

class CharacterPreview : public engine::Graphic {
 public:
  CharacterPreview() { raycastTarget = false; }
  CharacterCategoryType modelType = CharacterCategoryType::common;
  int index = 0;
  bool silhouette = false;

  CharacterId character() const { return {modelType, index}; }
  void SetCharacter(CharacterId id);
  // The model drawn, once found on the hero; empty when the scene has none.
  engine::Ref<PlayerModel> model() const { return model_; }

  void DrawGraphic(engine::Renderer& r, engine::Rect rect, engine::Color tint) override;

 private:
  bool FindModel();
  engine::Ref<PlayerModel> model_;
  std::vector<engine::Ref<engine::ShapeRenderer>> shapes_;  // in drawing order
  engine::Vector2 boundsMin_, boundsMax_;                   // in the model's frame, at rest
};
