/*
 * Fades a panel's alpha in frame by frame and hands the fade-out to a canvas above it. OnEnable
 * records the group's alpha as the target and restarts the progress at 0, Update carries it to 1,
 * and OnDisable settles the alpha before passing the panel on.
 */
#include "game/ui/screen.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

#include <nlohmann/json.hpp>

namespace {
void TraceShown(const engine::GameObject& go, bool shown) {
  if (engine::Trace::On()) engine::Trace::Emit("screen", {{"name", go.name}, {"shown", shown}});
}
}  // namespace

void Screen::OnEnable() {
  TraceShown(gameObject(), true);
  if (fadeInSeconds <= 0) return;
  group_ = gameObject().GetComponent<engine::CanvasGroup>();
  if (!group_) group_ = gameObject().AddComponent<engine::CanvasGroup>().ref<engine::CanvasGroup>();
  target_ = group_->alpha;
  fade_ = 0;
  group_->alpha = 0;
}

void Screen::OnDisable() {
  TraceShown(gameObject(), false);
  // The next OnEnable takes the alpha it finds as its target, so a fade cut off at 0.4 would
  // otherwise make 0.4 the panel's full look.
  if (group_ && fade_ < 1) group_->alpha = target_;  // shown again later, it fades to its own look
  fade_ = 1;
  if (fadeOutSeconds <= 0) return;
  engine::GameObject& go = gameObject();
  // Only a panel switched off itself leaves by fading; one whose parent went off leaves with it.
  if (go.activeSelf()) return;
  engine::Transform* parent = go.transform().parent();
  if (!parent) return;
  if (auto canvas = parent->gameObject().GetComponentInParent<engine::Canvas>()) canvas->FadeOut(go, fadeOutSeconds);
}

void Screen::Update() {
  // fade_ drops below 1 only in OnEnable, after fadeInSeconds has been tested above 0, which keeps
  // the division below from meeting a zero.
  if (fade_ >= 1 || !group_) return;
  fade_ = std::min(1.0f, fade_ + engine::Time::unscaledDeltaTime() / fadeInSeconds);
  // Halfway through, fade_ 0.5 gives 1 - 0.25, or 0.75 of the target.
  group_->alpha = target_ * (1 - (1 - fade_) * (1 - fade_));  // eases out
}

static engine::Registration<Screen> screenReg("Screen", [](auto& f) {
  f.Field("fadeInSeconds", &Screen::fadeInSeconds);
  f.Field("fadeOutSeconds", &Screen::fadeOutSeconds);
});
