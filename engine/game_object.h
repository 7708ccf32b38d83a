#pragma once
// GameObject: a named node of the scene tree with a tag, a layer (0-31), an
// active flag and a Transform; it owns its components. Objects are created and
// destroyed through the Runtime; destruction is deferred to the end of the frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class Runtime;

// Layer that ray casts skip.
constexpr int kIgnoreRaycastLayer = 2;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Runtime& runtime, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Runtime& runtime() const { return runtime_; }
  Ref<GameObject> ref() { return Ref<GameObject>(this, weak_from_this()); }
  // Expires when this object is destroyed.
  std::weak_ptr<void> life() const { return std::weak_ptr<GameObject>(const_cast<GameObject*>(this)->weak_from_this()); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // True from the moment Destroy was asked for this object or an ancestor.
  bool isDestroyed() const { return destroyRequested_; }
  bool persistent() const { return persistent_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = MakeComponent<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), typeid(T));
    return ref;
  }
  // Adds a component made elsewhere (the content loader's factories).
  Component& AddComponent(std::shared_ptr<Component> c, std::type_index type);

  template <class T>
  Ref<T> GetComponent() const {
    for (auto& c : components_) {
      if (c->alive_) {
        if (auto* t = c->template As<T>()) return Ref<T>(t, std::weak_ptr<void>(c));
      }
    }
    return {};
  }
  // GetComponent<T> for a role asked of the same objects over and over (is
  // what a probe touched ground?): the answer, a miss included, is kept until
  // a component of this object comes or goes.
  template <class T>
  T* FindRole() const {
    const void* key = &kRoleKey<T>;
    for (const KeptRole& k : keptRoles_) {
      if (k.key == key) return static_cast<T*>(k.found);
    }
    T* found = nullptr;
    for (auto& c : components_) {
      if (c->alive_ && (found = c->template As<T>())) break;
    }
    keptRoles_[nextKeptRole_] = {key, found};
    nextKeptRole_ = static_cast<uint8_t>((nextKeptRole_ + 1) % keptRoles_.size());
    return found;
  }
  template <class T>
  void GetComponents(std::vector<Ref<T>>& out) const {
    for (auto& c : components_) {
      if (auto* t = c->template As<T>(); t && c->alive_) out.emplace_back(t, std::weak_ptr<void>(c));
    }
  }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return {};
    if (auto r = GetComponent<T>()) return r;
    for (Transform* child : transform_.children()) {
      if (auto r = child->gameObject().GetComponentInChildren<T>(includeInactive)) return r;
    }
    return {};
  }
  template <class T>
  void GetComponentsInChildren(std::vector<Ref<T>>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  Ref<T> GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto r = t->gameObject().GetComponent<T>()) return r;
    }
    return {};
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added, torn down or leaves the list, so
  // what is worked out from components() can be kept until then.
  uint32_t componentsVersion() const { return componentsVersion_; }

  // Called by Transform when the parent changes: refreshes activeInHierarchy.
  void OnHierarchyActiveChanged(bool wasActiveInHierarchy);

 private:
  friend class Runtime;
  friend class PhysicsWorld;
  void Attach(std::shared_ptr<Component> c, std::type_index type);
  void RefreshActive();
  void SetActiveInHierarchy(bool on);
  void ComponentsChanged() {
    keptRoles_ = {};
    ++componentsVersion_;
  }

  template <class T>
  static constexpr char kRoleKey = 0;  // one address per role type
  struct KeptRole {
    const void* key = nullptr;
    void* found = nullptr;
  };

  Runtime& runtime_;
  Transform transform_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;
  bool removed_ = false;  // torn down; memory held until the frame's clean-up
  std::vector<std::shared_ptr<Component>> components_;
  mutable std::array<KeptRole, 2> keptRoles_{};  // FindRole's answers; an object is asked few roles
  mutable uint8_t nextKeptRole_ = 0;
  uint32_t componentsVersion_ = 0;
  // Hooks none of the components added here has (Component::noHooks_ bits):
  // contacts skip an object that would hear nothing.
  uint16_t noHooksOfAll_ = 0xffff;
};

template <class T>
Ref<T> Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
