#pragma once
// The registry of component types by name, each with its field table; the
// tables are filled by Registration (component_registry.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/field_types.h"

namespace engine {

class Collider;
class Component;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&, SaveContext&)> write;
};

// An operation of a component that content can call through an event list:
// without arguments, or with the collider that raised the event.
struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;                     // set for a method without arguments
  std::function<void(Component&, Collider&)> withCollider;  // set for a method taking a collider
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const MethodInfo* FindMethod(std::string_view n) const {
    for (auto& m : methods) {
      if (m.name == n) return &m;
    }
    return nullptr;
  }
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

}  // namespace engine
