/*
 * Decides whether a control may be used and tints its graphic to match. The answer is worked out
 * afresh each time, so a change in a group above shows at the next ApplyTint.
 */
#include "engine/ui/selectable.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    // Asked every frame of every object above: most hold no group at all.
    if (!t->gameObject().FindRole<CanvasGroup>()) continue;
    for (auto& c : t->gameObject().components()) {
      auto* g = c->As<CanvasGroup>();
      // Disabled groups have no say; a single enabled one that refuses is enough.
      if (g && g->isAlive() && g->enabled() && !g->interactable) return false;
    }
  }
  return true;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetPressed(bool on) {
  pressed_ = on;
  ApplyTint();
}

void Selectable::ApplyTint() {
  if (!targetGraphic) return;
  // Disabled outranks pressed.
  targetGraphic->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
