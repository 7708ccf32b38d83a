/*
 * Turns one call of an event list from JSON into an EventCall and back. Component and method names
 * are checked against the registry at once, while the component instance is looked up in deferred
 * work, when the whole tree exists.
 */
#include "engine/event_list.h"

namespace engine::event_list_detail {

void ReadCall(EventCall& call, const Json& j, LoadContext& ctx, bool passesCollider) {
  if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
      !j["component"].is_string() || !j["method"].is_string()) {
    throw FieldError("each call needs \"target\", \"component\" and \"method\"");
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "target" && it.key() != "component" && it.key() != "method") {
      throw FieldError("unknown key '" + it.key() + "' in a call");
    }
  }
  std::string component = j["component"].get<std::string>();
  std::string method = j["method"].get<std::string>();
  const ComponentType* type = ComponentRegistry::Find(component);
  if (!type) throw FieldError("unknown component '" + component + "' in a call");
  const MethodInfo* m = type->FindMethod(method);
  if (!m) throw FieldError("component '" + component + "' has no operation '" + method + "' for event lists");
  if (!passesCollider && !m->call) {
    throw FieldError("'" + component + "." + method + "' takes a collider, which this event does not pass");
  }
  call.type = type;
  call.method = m;
  // A path target queues its own deferred step here, so this must come before the Defer below:
  // steps run in the order queued, and the next one needs call.object filled.
  FieldCodec<Ref<GameObject>>::Read(call.object, j["target"], ctx);
  std::string where = ctx.location;
  ctx.Defer([&call, &ctx, where, component] {
    if (!call.object) return;  // an outside object that is gone
    // The first live component of exactly this type wins; a second one on the same object is not
    // called.
    for (auto& c : call.object->components()) {
      if (c->type() == call.type && c->isAlive()) {
        call.target = c->ref();
        return;
      }
    }
    ctx.Fail(where, "object '" + call.object->name + "' has no component '" + component + "'");
  });
}

// An object that is gone is written as a null target, which reads back as a call that Invoke
// skips.
Json WriteCall(const EventCall& call, SaveContext& ctx) {
  GameObject* go = call.object.get();
  return Json{{"target", go ? ctx.Reference(*go) : Json(nullptr)},
              {"component", call.type ? call.type->name : ""},
              {"method", call.method ? call.method->name : ""}};
}

}  // namespace engine::event_list_detail
