#pragma once
// EventList: calls set up in content, each naming an object, one of its
// components and an operation that component's type registered with
// FieldBuilder::Method. Invoking the list runs the calls in order; a call
// whose object is gone is skipped. Content form:
//   "OnEnter": [ { "target": "", "component": "Enemy", "method": "OnAlertEnter" } ]
// "target" is a path in the file like any reference. A list that passes a
// collider may call operations with or without one; a list without arguments
// only those without.
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/field_codec.h"

namespace engine {

struct EventCall {
  Ref<GameObject> object;
  Ref<Component> target;
  const ComponentType* type = nullptr;
  const MethodInfo* method = nullptr;
};

template <class... Args>
class EventList {
  static_assert(sizeof...(Args) == 0 || (sizeof...(Args) == 1 && (std::is_same_v<Args, Collider&> && ...)),
                "an event list passes nothing or a collider");

 public:
  static constexpr bool kPassesCollider = sizeof...(Args) == 1;
  std::vector<EventCall> calls;

  bool empty() const { return calls.empty(); }
  void Invoke(Args... args) const {
    for (const EventCall& c : calls) {
      Component* target = c.target.get();
      if (!target || !target->isAlive()) continue;
      if constexpr (kPassesCollider) {
        if (c.method->withCollider) {
          c.method->withCollider(*target, args...);
          continue;
        }
      }
      c.method->call(*target);
    }
  }
};

namespace event_list_detail {
// Reads one call: the object by reference, then (deferred) its component and operation.
void ReadCall(EventCall& call, const Json& j, LoadContext& ctx, bool passesCollider);
Json WriteCall(const EventCall& call, SaveContext& ctx);
}  // namespace event_list_detail

template <class... Args>
struct FieldCodec<EventList<Args...>> {
  static const char* Name() { return "event list"; }
  static void Read(EventList<Args...>& v, const Json& j, LoadContext& ctx) {
    v.calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) throw FieldError("expected a list of calls {\"target\", \"component\", \"method\"}");
    v.calls.resize(j.size());  // sized once: deferred reads hold the elements
    for (size_t i = 0; i < j.size(); ++i) {
      event_list_detail::ReadCall(v.calls[i], j[i], ctx, EventList<Args...>::kPassesCollider);
    }
  }
  static Json Write(const EventList<Args...>& v, SaveContext& ctx) {
    Json out = Json::array();
    for (const EventCall& c : v.calls) out.push_back(event_list_detail::WriteCall(c, ctx));
    return out;
  }
};

}  // namespace engine
