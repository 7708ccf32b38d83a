/*
 * Finds the hero's model that matches the chosen character, caches its sorted shapes and their
 * bounds, and draws them scaled into the element's rectangle. The search runs lazily from
 * DrawGraphic, so a preview drawn before the hero exists stays blank and tries again on the next
 * draw. SetCharacter drops the cache, which makes the next draw search anew.
 */
#include "game/ui/character_preview.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/render/shape_renderer.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"
#include "game/player/player_model.h"

void CharacterPreview::SetCharacter(CharacterId id) {
  if (id == character()) return;
  modelType = id.category;
  index = id.index;
  model_ = {};
  shapes_.clear();
}

bool CharacterPreview::FindModel() {
  if (model_) return true;
  auto gm = GameManager::Instance;
  if (!gm || !gm->player) return false;
  for (auto& m : gm->player->allModels) {
    if (m && m->ID() == character()) model_ = m;
  }
  if (!model_) return false;
  const engine::Transform& root = model_->transform();
  model_->gameObject().GetComponentsInChildren(shapes_, true);
  // The world's order: sorting layer, order in layer, then farther first.
  std::stable_sort(shapes_.begin(), shapes_.end(), [](const auto& a, const auto& b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->orderInLayer != b->orderInLayer) return a->orderInLayer < b->orderInLayer;
    // Shapes equal in all three keys keep the order they were collected in, because the sort is
    // stable.
    return a->transform().position().z > b->transform().position().z;
  });
  // The figure's extent, from the shapes' centres and sizes in the model's frame.
  boundsMin_ = {1e9f, 1e9f};
  // The bounds start inside out so that the first shape replaces both corners.
  boundsMax_ = {-1e9f, -1e9f};
  for (auto& s : shapes_) {
    engine::Vector2 c = root.InverseTransformPoint(s->transform().position()).xy();
    // A box counts as a square on its longer side: a 2 by 6 box reaches 3 in each direction.
    float reach = s->shape == engine::ShapeKind::Circle ? s->radius : std::max(s->size.x, s->size.y) * 0.5f;
    // Dividing by the root's scale takes the reach into the model's frame: a shape at 1 under a
    // root at 2 counts half. The floor avoids a division by zero.
    reach *= std::fabs(s->transform().lossyScale().x / std::max(1e-6f, std::fabs(root.lossyScale().x)));
    boundsMin_ = {std::min(boundsMin_.x, c.x - reach), std::min(boundsMin_.y, c.y - reach)};
    boundsMax_ = {std::max(boundsMax_.x, c.x + reach), std::max(boundsMax_.y, c.y + reach)};
  }
  return !shapes_.empty();
}

void CharacterPreview::DrawGraphic(engine::Renderer& r, engine::Rect rect, engine::Color tint) {
  engine::Color c = color * tint;
  if (c.a <= 0 || !FindModel()) return;
  engine::Vector2 extent = boundsMax_ - boundsMin_;
  // A model without shapes leaves the bounds inside out, so the extent is negative and drawing
  // stops here.
  if (extent.x <= 0 || extent.y <= 0) return;
  // The smaller ratio keeps the proportions and fits both sides: a 2 by 4 figure in a 100 by 100
  // rectangle gets min(50, 25) = 25.
  float scale = std::min(rect.width / extent.x, rect.height / extent.y);
  // The figure's centre on the rectangle's centre.
  engine::Vector2 middle = (boundsMin_ + boundsMax_) * 0.5f;
  engine::Vector2 origin{rect.x + rect.width * 0.5f - middle.x * scale, rect.y + rect.height * 0.5f - middle.y * scale};
  const engine::Transform& root = model_->transform();
  for (auto& s : shapes_) {
    if (!s || !s->enabled()) continue;
    bool shown = true;  // parts switched off within the model stay off
    // The walk stops below the root, so a model that is itself switched off on the hero can still
    // be pictured.
    for (const engine::Transform* t = &s->transform(); t && t != &root && shown; t = t->parent()) {
      shown = t->gameObject().activeSelf();
    }
    if (shown) s->DrawRelative(r, root, origin, scale, c, silhouette);
  }
}

static engine::Registration<CharacterPreview> characterPreviewReg("CharacterPreview", [](auto& f) {
  f.template Field<engine::Color>("color", &CharacterPreview::color);
  f.Field("modelType", &CharacterPreview::modelType);
  f.Field("index", &CharacterPreview::index);
  f.Field("silhouette", &CharacterPreview::silhouette);
});
