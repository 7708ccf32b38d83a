#pragma once
// Component types by name, each with one field table. The table is the single
// description of a component's designer fields: content loading, validation,
// saving and Instantiate's copying all read it.
//
//   // in my_behaviour.cpp
//   static engine::Registration<MyBehaviour> reg("MyBehaviour", [](auto& f) {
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
#include "engine/field_codec.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&, SaveContext&)> write;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields) {
      if (f.name == n) return &f;
    }
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  static ComponentType& Add(std::string name, std::type_index type, std::function<std::shared_ptr<Component>()> create);
  static const ComponentType* Find(std::type_index type);
  static const ComponentType* Find(std::string_view name);
  static std::vector<const ComponentType*> All();
};

template <class C>
class FieldBuilder {
 public:
  explicit FieldBuilder(ComponentType& t) : type_(t) {}
  template <class M>
  FieldBuilder& Field(std::string name, M C::*member) {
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
