/*
 * Waits, counts down and then destroys each object in a coroutine of its own, started on this
 * cleaner, so that several can overlap.
 */
#include "game/gc/object_cleaner.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"
#include "game/utilities/general_utilities.h"

void ObjectCleaner::Awake() {
  if (!Instance) Instance = ref<ObjectCleaner>();
}

void ObjectCleaner::Dissolve(engine::GameObject& obj) {
  Orvel::Utilities::GeneralUtilities::ChangeLayerRecursively(obj, engine::kIgnoreRaycastLayer);
  // Cleaner and target come in as parameters, which are copied into the coroutine's frame;
  // captures would die with this lambda when Dissolve returns.
  auto task = [](ObjectCleaner* self, engine::Ref<engine::GameObject> target) -> engine::Task {
    co_await engine::WaitForSeconds(self->disolveDelay);
    // The progress a dissolve effect would show, from 1 down to 0.
    float progress = 1;
    while (progress > 0) {
      co_await engine::WaitForEndOfFrame();
      progress -= engine::Time::deltaTime() / self->disolveTime;
    }
    // Something else may have destroyed the target during the wait.
    if (engine::GameObject* go = target.get()) {
      go->SetActive(false);
      go->runtime().Destroy(*go);
    }
  };
  StartCoroutine(task(this, obj.ref()));
}

static engine::Registration<ObjectCleaner> objectCleanerReg("ObjectCleaner", [](auto& f) {
  f.Field("disolveTime", &ObjectCleaner::disolveTime);
  f.Field("disolveDelay", &ObjectCleaner::disolveDelay);
});
