#include "game/ui/screen.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/trace.h"

#include <nlohmann/json.hpp>

namespace {
void TraceShown(const engine::GameObject& go, bool shown) {
  if (engine::Trace::On()) engine::Trace::Emit("screen", {{"name", go.name}, {"shown", shown}});
}
}  // namespace

void Screen::OnEnable() { TraceShown(gameObject(), true); }
void Screen::OnDisable() { TraceShown(gameObject(), false); }

static engine::Registration<Screen> reg("Screen", [](auto&) {});
