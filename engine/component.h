#pragma once
// Component: one behaviour attached to a GameObject. The runtime calls its
// hooks in the frame order: Awake, OnEnable, Start, FixedUpdate (and the
// contact hooks after each physics step), Update, LateUpdate, OnDisable,
// OnDestroy, and the application pause/quit notices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/ref.h"
#include "engine/task.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;
struct ComponentType;

class Component;
template <class T, class... Args>
std::shared_ptr<T> MakeComponent(Args&&... args);

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return *transform_; }
  Runtime& runtime() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return alive_ && enabled_ && *ownerActive_; }
  // False from the moment Destroy was asked for.
  bool isAlive() const { return alive_ && !destroyRequested_; }

  template <class T = Component>
  Ref<T> ref() {
    return Ref<T>(As<T>(), weak_from_this());
  }
  template <class T>
  Ref<T> GetComponent() const;

  // Resumable tasks owned by this component.
  Coroutine StartCoroutine(Task task);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

  // Delayed call by name, in game time; the name serves CancelInvoke/IsInvoking.
  void Invoke(std::string_view name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  const ComponentType* type() const { return type_; }
  const char* typeName() const;

  // This component as a T, or null: a dynamic_cast, except that for a final
  // class with a registered type it compares the kept registry entry of the
  // component's class, which needs no walk of the class tree.
  template <class T>
  T* As() {
    if constexpr (std::is_final_v<T>) {
      static const ComponentType* const kType = RegisteredType(typeid(T));
      if (kType && type_) return type_ == kType ? static_cast<T*>(this) : nullptr;
    }
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame hooks' defaults tell the runtime this class has no such hook,
  // and it stops calling them: an override never calls these.
  virtual void Update() { noHooks_ |= kNoUpdate; }
  virtual void LateUpdate() { noHooks_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { noHooks_ |= kNoFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The contact hooks' defaults likewise: the physics world calls a
  // component only for the contact hooks its class has.
  virtual void OnCollisionEnter(const Collision&) { noHooks_ |= kNoCollisionEnter; }
  virtual void OnCollisionStay(const Collision&) { noHooks_ |= kNoCollisionStay; }
  virtual void OnCollisionExit(const Collision&) { noHooks_ |= kNoCollisionExit; }
  virtual void OnTriggerEnter(Collider&) { noHooks_ |= kNoTriggerEnter; }
  virtual void OnTriggerStay(Collider&) { noHooks_ |= kNoTriggerStay; }
  virtual void OnTriggerExit(Collider&) { noHooks_ |= kNoTriggerExit; }
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend class PhysicsWorld;
  template <class T, class... Args>
  friend std::shared_ptr<T> MakeComponent(Args&&... args);
  static const ComponentType* RegisteredType(const std::type_info& type);
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, kept here so reading it needs no call
  const bool* ownerActive_ = nullptr;  // the owner's activeInHierarchy, for the same reason
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
  bool alive_ = true;
  bool destroyRequested_ = false;
  enum : uint16_t {
    kNoUpdate = 1,
    kNoLateUpdate = 2,
    kNoFixedUpdate = 4,
    kNoCollisionEnter = 8,
    kNoCollisionStay = 16,
    kNoCollisionExit = 32,
    kNoTriggerEnter = 64,
    kNoTriggerStay = 128,
    kNoTriggerExit = 256,
  };
  uint16_t noHooks_ = 0;  // hooks found to be the empty defaults
};

// Makes a component of class T. The frame and contact hooks T inherits
// unchanged from Component are marked absent from the start, so the runtime
// never lists the component for them (inactive ones included, which would
// never get the chance to find out by being called) and contacts pass it by.
template <class T, class... Args>
std::shared_ptr<T> MakeComponent(Args&&... args) {
  using Hook = void (Component::*)();
  using Hit = void (Component::*)(const Collision&);
  using Touch = void (Component::*)(Collider&);
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  if constexpr (std::is_same_v<decltype(&T::Update), Hook>) c->noHooks_ |= Component::kNoUpdate;
  if constexpr (std::is_same_v<decltype(&T::LateUpdate), Hook>) c->noHooks_ |= Component::kNoLateUpdate;
  if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Hook>) c->noHooks_ |= Component::kNoFixedUpdate;
  if constexpr (std::is_same_v<decltype(&T::OnCollisionEnter), Hit>) c->noHooks_ |= Component::kNoCollisionEnter;
  if constexpr (std::is_same_v<decltype(&T::OnCollisionStay), Hit>) c->noHooks_ |= Component::kNoCollisionStay;
  if constexpr (std::is_same_v<decltype(&T::OnCollisionExit), Hit>) c->noHooks_ |= Component::kNoCollisionExit;
  if constexpr (std::is_same_v<decltype(&T::OnTriggerEnter), Touch>) c->noHooks_ |= Component::kNoTriggerEnter;
  if constexpr (std::is_same_v<decltype(&T::OnTriggerStay), Touch>) c->noHooks_ |= Component::kNoTriggerStay;
  if constexpr (std::is_same_v<decltype(&T::OnTriggerExit), Touch>) c->noHooks_ |= Component::kNoTriggerExit;
  return c;
}

}  // namespace engine
