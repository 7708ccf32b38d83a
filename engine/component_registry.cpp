/*
 * Holds the component types that Registration objects add, normally during static initialisation.
 * The types list owns the entries, and two maps point into it for lookup by C++ type or by name.
 */
#include "engine/component_registry.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {
struct Tables {
  // Entries are allocated one by one, so the references and pointers handed out stay valid as the
  // list grows.
  std::vector<std::unique_ptr<ComponentType>> types;
  std::map<std::type_index, ComponentType*> byType;
  std::map<std::string, ComponentType*, std::less<>> byName;
};
Tables& tables() {
  // Built on first use, so a registration in another file can run before this file's own statics
  // would be ready.
  static Tables t;
  return t;
}
}  // namespace

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::shared_ptr<Component>()> create) {
  Tables& t = tables();
  if (t.byName.count(name)) throw std::logic_error("component type '" + name + "' is registered twice");
  auto ct = std::make_unique<ComponentType>();
  ct->name = std::move(name);
  ct->type = type;
  ct->create = std::move(create);
  ComponentType* raw = ct.get();
  t.types.push_back(std::move(ct));
  t.byType[type] = raw;
  // The name argument was moved from above, so the key is read from the entry.
  t.byName[raw->name] = raw;
  return *raw;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  auto& m = tables().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& m = tables().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> out;
  for (auto& t : tables().types) out.push_back(t.get());
  return out;
}

}  // namespace engine
