/*
 * Keeps an object's active state in step with its ancestors and attaches components to it.
 * SetActive and parent changes both lead to RefreshActive, which acts only when the effective
 * state flips; SetActiveInHierarchy then tells the components and descends to the children.
 */
#include "engine/game_object.h"

#include <stdexcept>

#include "engine/component_types.h"
#include "engine/runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string n) : name(std::move(n)), runtime_(runtime), transform_(*this, runtime.poseChanges_) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-31");
  if (layer == layer_) return;
  layer_ = layer;
  ++runtime_.layerChanges_;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive();
}

void GameObject::OnHierarchyActiveChanged(bool) { RefreshActive(); }

void GameObject::RefreshActive() {
  const Transform* p = transform_.parent();
  bool should = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (should != activeInHierarchy_) SetActiveInHierarchy(should);
}

void GameObject::SetActiveInHierarchy(bool on) {
  // Set before the children are visited, since their RefreshActive reads this flag from the
  // parent.
  activeInHierarchy_ = on;
  if (removed_) return;
  // Indexed, with the size read each round, so a component appended during the loop does not
  // invalidate it.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (on) {
      runtime_.WakeComponent(c);
    } else {
      runtime_.NotifyEnabled(c, false);
    }
  }
  if (!on) runtime_.StopTasksOf(*this);
  for (Transform* child : transform_.children()) child->gameObject().RefreshActive();
}

Component& GameObject::AddComponent(std::shared_ptr<Component> c, std::type_index type) {
  Component& ref = *c;
  Attach(std::move(c), type);
  return ref;
}

void GameObject::Attach(std::shared_ptr<Component> c, std::type_index type) {
  if (removed_) throw std::logic_error("cannot add a component to destroyed object '" + name + "'");
  // The back pointers and type are filled in before the runtime hears of the component.
  c->owner_ = this;
  c->transform_ = &transform_;
  c->ownerActive_ = &activeInHierarchy_;
  c->type_ = ComponentRegistry::Find(type);
  components_.push_back(c);
  ComponentsChanged();
  // A bit survives only while every component added so far has it set, meaning none has that hook.
  noHooksOfAll_ &= c->noHooks_;
  runtime_.OnComponentAttached(*c);
}

}  // namespace engine
