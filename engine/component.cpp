/*
 * Forwards a component's requests to the runtime, which is reached through the owning GameObject.
 * Tasks and delayed calls are handed over together with the component they belong to. These calls
 * and name() dereference owner_, so they cannot be used in a constructor, where it is still null.
 */
#include "engine/component.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

Runtime& Component::runtime() const { return owner_->runtime(); }
const std::string& Component::name() const { return owner_->name; }

// As() keeps this result in a static per class, so a class not registered at its first use stays
// on the dynamic_cast path.
const ComponentType* Component::RegisteredType(const std::type_info& type) { return ComponentRegistry::Find(type); }

const char* Component::typeName() const { return type_ ? type_->name.c_str() : "Component"; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner, or once no longer alive, only the flag changes and no notice is sent.
  if (owner_ && alive_) runtime().NotifyEnabled(*this, on);
}

Coroutine Component::StartCoroutine(Task task) { return runtime().StartTask(*this, std::move(task)); }
void Component::StopCoroutine(Coroutine c) {
  if (c) runtime().StopTask(c);
}
void Component::StopAllCoroutines() { runtime().StopTasksOf(*this); }

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
  runtime().AddInvoke(*this, name, delay, -1.0f, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> fn) {
  runtime().AddInvoke(*this, name, delay, interval, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { runtime().CancelInvokes(*this, name, false); }
void Component::CancelInvoke() { runtime().CancelInvokes(*this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return runtime().IsInvoking(*this, name); }

}  // namespace engine
