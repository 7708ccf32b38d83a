/*
 * Derives world poses from the chain of parents and turns world-space requests into local values.
 * Reads go through World(), which calls ComputeWorld only when nothing is kept; world setters
 * convert through the parent and end in the local setters, which mark the subtree stale. SetParent
 * alters both ends of the parent-child link and must mark the subtree stale itself.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

Ref<Transform> Transform::ref() const { return Ref<Transform>(const_cast<Transform*>(this), owner_.life()); }

// Below a chain of plain (equal on every axis) scales, a point goes to the
// world through the kept world pose of its parent. Under a stretched ancestor
// a turned child would shear, which a pose cannot hold, so the point is
// carried up the chain one parent at a time instead.
void Transform::ComputeWorld() const {
  if (parent_) {
    const Pose& up = parent_->World();  // the parent keeps its values while this one does
    // The parent's TransformPoint, its plain case worked out here.
    const Transform* above = parent_->parent_;
    // Only the scales above the parent matter here; the parent's own may be stretched. With an
    // unturned parent at the origin scaled (2,1,1), local (3,0,0) goes to (6,0,0).
    if (!above || above->World().plainChain) {
      world_.position = up.position + up.rotation * Vector3::Scale(up.scale, localPosition_);
    } else {
      world_.position = parent_->TransformPoint(localPosition_);
    }
    world_.rotation = up.rotation * localRotation_;
    world_.scale = Vector3::Scale(up.scale, localScale_);
    world_.plainChain = up.plainChain && PlainScale(localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_, PlainScale(localScale_)};
  }
  worldKnown_ = true;
}

void Transform::SetPosition(Vector3 world) {
  // The local position is measured in the parent's space: under an unturned parent at (10,0,0)
  // with scale 2, world (14,0,0) is stored as (2,0,0).
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  // Undoes the product in ComputeWorld, where world is parent times local, so the inverse goes on
  // the left. Normalizing keeps rounding errors from changing the quaternion's length.
  SetLocalRotation(parent_ ? (parent_->rotation().inverse() * world).normalized() : world);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  if (!parent_ || parent_->World().plainChain) {
    const Pose& w = World();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
  }
  return parent_->TransformPoint(localPosition_ + localRotation_ * Vector3::Scale(localScale_, local));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // An axis scaled to about zero has no inverse; it yields local 0 instead of a huge or infinite
  // value.
  auto safe = [](float s) { return std::fabs(s) > 1e-9f ? 1.0f / s : 0.0f; };
  Vector3 d, scale;
  if (!parent_ || parent_->World().plainChain) {
    const Pose& w = World();
    d = w.rotation.inverse() * (world - w.position);
    scale = w.scale;
  } else {
    // Reverses the stepwise path of TransformPoint: the parent's inverse first, then this
    // position, rotation and scale.
    d = localRotation_.inverse() * (parent_->InverseTransformPoint(world) - localPosition_);
    scale = localScale_;
  }
  return {d.x * safe(scale.x), d.y * safe(scale.y), d.z * safe(scale.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  SetRotation(Quaternion::LookRotation(worldTarget - position(), up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read the world values and the active state before the links change, since afterwards they
  // would describe the new chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  // Needed even though the setters below mark changes: with worldPositionStays false none of them
  // runs, and a setter given identical bits does nothing.
  Moved();  // a new chain above it
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 stores 3; under a parent axis near zero the world
    // value itself is stored.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  owner_.OnHierarchyActiveChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// An empty path returns this transform and a missing name returns null. At each step the first
// child with the name is taken, with no return to a later sibling of the same name if the rest of
// the path fails.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->owner_.name == part) { next = c; break; }
    }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// Checks a node before its children, so a match deep under an earlier child wins over a later
// direct child.
Transform* Transform::FindDeep(std::string_view name) {
  if (owner_.name == name) return this;
  for (Transform* c : children_) {
    if (Transform* f = c->FindDeep(name)) return f;
  }
  return nullptr;
}

}  // namespace engine
