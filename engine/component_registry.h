#pragma once
// Component types by name, each with one field table. The table is the single
// description of a component's designer fields: content loading, validation,
// saving and Instantiate's copying all read it.
//
//   // in my_behaviour.cpp; the variable's name is the file's own (files may be
//   // compiled together in one batch)
//   static engine::Registration<MyBehaviour> myBehaviourReg("MyBehaviour", [](auto& f) {
//     f.Field("speed", &MyBehaviour::speed);
//     f.Field("target", &MyBehaviour::target);   // Ref<Transform>: a path in the file
//   });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/component_types.h"
#include "engine/field_codec.h"

namespace engine {

template <class C>
class FieldBuilder {
 public:
  explicit FieldBuilder(ComponentType& t) : type_(t) {}
  // member may be one of a base class's (a weapon kind lists its base's fields).
  template <class M, class B>
    requires std::is_base_of_v<B, C>
  FieldBuilder& Field(std::string name, M B::*member) {
    type_.fields.push_back(FieldInfo{
        std::move(name), FieldCodec<M>::Name(),
        [member](Component& c, const Json& j, LoadContext& ctx) {
          FieldCodec<M>::Read(static_cast<C&>(c).*member, j, ctx);
        },
        [member](const Component& c, SaveContext& ctx) {
          return FieldCodec<M>::Write(static_cast<const C&>(c).*member, ctx);
        }});
    return *this;
  }
  // An operation that event lists in content may name (event_list.h).
  template <class B>
    requires std::is_base_of_v<B, C>
  FieldBuilder& Method(std::string name, void (B::*fn)()) {
    type_.methods.push_back(MethodInfo{std::move(name), [fn](Component& c) { (static_cast<C&>(c).*fn)(); }, {}});
    return *this;
  }
  template <class B>
    requires std::is_base_of_v<B, C>
  FieldBuilder& Method(std::string name, void (B::*fn)(Collider&)) {
    type_.methods.push_back(
        MethodInfo{std::move(name), {}, [fn](Component& c, Collider& other) { (static_cast<C&>(c).*fn)(other); }});
    return *this;
  }
  // A field read and written through the component's own functions.
  template <class V>
  FieldBuilder& Property(std::string name, V (C::*get)() const, void (C::*set)(V)) {
    using M = std::decay_t<V>;
    type_.fields.push_back(FieldInfo{
        std::move(name), FieldCodec<M>::Name(),
        [set](Component& c, const Json& j, LoadContext& ctx) {
          M v{};
          FieldCodec<M>::Read(v, j, ctx);
          (static_cast<C&>(c).*set)(v);
        },
        [get](const Component& c, SaveContext& ctx) { return FieldCodec<M>::Write((static_cast<const C&>(c).*get)(), ctx); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class C>
struct Registration {
  explicit Registration(std::string name, std::function<void(FieldBuilder<C>&)> describe = {}) {
    ComponentType& t = ComponentRegistry::Add(std::move(name), typeid(C), [] { return MakeComponent<C>(); });
    FieldBuilder<C> b(t);
    if (describe) describe(b);
  }
};

}  // namespace engine
