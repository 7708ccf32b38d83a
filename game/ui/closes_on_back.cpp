#include "game/ui/closes_on_back.h"

#include <algorithm>
#include <vector>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/per_runtime.h"
#include "engine/ui/button.h"

namespace {
using Shown = std::vector<engine::Ref<ClosesOnBack>>;  // the marked panels on screen, in the order they came on
engine::PerRuntime<Shown> shown_{Shown{}};
}  // namespace

static engine::Registration<ClosesOnBack> closesOnBackReg("ClosesOnBack", [](auto& f) { f.Field("closeButton", &ClosesOnBack::closeButton); });

void ClosesOnBack::OnEnable() {
  Shown& shown = shown_.slot();
  std::erase_if(shown, [this](const engine::Ref<ClosesOnBack>& p) { return !p || p.get() == this; });
  shown.push_back(ref<ClosesOnBack>());
}

void ClosesOnBack::OnDisable() {
  if (Shown* shown = shown_.find()) std::erase_if(*shown, [this](const engine::Ref<ClosesOnBack>& p) { return !p || p.get() == this; });
}

bool ClosesOnBack::CloseTop() {
  Shown* shown = shown_.find();
  if (!shown) return false;
  std::erase_if(*shown, [](const engine::Ref<ClosesOnBack>& p) { return !p || !p->isActiveAndEnabled(); });
  if (shown->empty()) return false;
  engine::Ref<ClosesOnBack> top = shown->back();
  if (top->closeButton) {
    // A close button that cannot be pressed now (the shop during a random pick) holds the panel open.
    if (!top->closeButton->IsInteractable()) return true;
    top->closeButton->onClick.Invoke();
  }
  // Whatever the button did, the panel is off screen after a back press.
  if (top && top->gameObject().activeSelf()) top->gameObject().SetActive(false);
  return true;
}
