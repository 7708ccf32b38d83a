/*
 * Subscribes to the runtime's low-memory event for as long as the component lives, counts the
 * warnings and trims the heap on each.
 */
#include "mediation/low_memory_script.h"

#include <malloc.h>

#include "engine/application_events.h"
#include "engine/component_registry.h"
#include "mediation/print.h"

namespace TarnwickMediation {

void LowMemoryScript::Start() {
  subscription_ = engine::ApplicationEvents::Of(runtime()).SubscribeLowMemory([this] { OnLowMemory(); });
}

void LowMemoryScript::OnDestroy() {
  // The handler captures this, so it must be gone before the object is; 0 stands for no
  // subscription.
  if (subscription_) engine::ApplicationEvents::Of(runtime()).Unsubscribe(subscription_);
  subscription_ = 0;
}

void LowMemoryScript::OnLowMemory() {
  ++warnings_;
  Print::Message({Print::memory, "Low memory: releasing unused memory"});
  malloc_trim(0);
}

static engine::Registration<LowMemoryScript> lowMemoryScriptReg("LowMemoryScript", [](auto&) {});

}  // namespace TarnwickMediation
