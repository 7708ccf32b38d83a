#pragma once
// Transform: local position, rotation and scale of an object, its parent and
// children. World position, rotation and scale are computed from the parent's
// world values when first read and kept until a local value on the chain
// changes.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class GameObject;

class Transform {
 public:
  // poseChanges: the runtime's count of transform moves, bumped by every move.
  Transform(GameObject& owner, uint64_t& poseChanges) : owner_(owner), poseChanges_(&poseChanges) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // Setting a local value to the very value it holds (to the bit) changes
  // nothing: the kept world values stay, and so does poseVersion.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 v) {
    if (SameBits(localPosition_, v)) return;
    localPosition_ = v;
    Moved();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    if (SameBits(localRotation_, q)) return;
    localRotation_ = q;
    Moved();
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(Vector3 v) {
    if (SameBits(localScale_, v)) return;
    localScale_ = v;
    Moved();
  }

  GameObject& gameObject() const { return owner_; }
  Ref<Transform> ref() const;

  Vector3 position() const { return World().position; }
  void SetPosition(Vector3 world);
  Quaternion rotation() const { return World().rotation; }
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const { return World().scale; }
  // Whether this scale and every one above it are equal on every axis: then
  // the world pose composes the chain's local poses without shear.
  bool scalesPlain() const { return World().plainChain; }
  // The world rotation's turn about z in degrees (the angle of the level plane), kept with the world values.
  float angleZ() const {
    const Pose& w = World();
    if (!angleKnown_) {
      angleZ_ = w.rotation.angleZ();
      angleKnown_ = true;
    }
    return angleZ_;
  }

  // Changes whenever this transform's world pose may have changed (a local
  // value on its chain was set, or it moved to another parent). Readers that
  // copy the pose elsewhere (the physics bodies) note it after reading the
  // world pose and skip their work while it stays the same.
  uint32_t poseVersion() const { return poseVersion_; }

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

  Transform* parent() const { return parent_; }
  Transform& root();
  // Re-parents this transform; with worldPositionStays the world pose is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& other) const;
  // A direct child by name, or a path of names joined with '/'.
  Transform* Find(std::string_view path) const;
  // Depth-first search of the whole subtree (this one included).
  Transform* FindDeep(std::string_view name);

 private:
  friend class GameObject;
  friend class Runtime;
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool plainChain;  // this scale and every one above it are equal on every axis
  };
  static bool PlainScale(Vector3 s) { return s.x == s.y && s.y == s.z; }
  template <class T>
  static bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
  const Pose& World() const {
    if (!worldKnown_) ComputeWorld();
    return world_;
  }
  void ComputeWorld() const;
  // A local value changed: the kept world values of this subtree are stale.
  void Moved() {
    ++*poseChanges_;
    Stale();
  }
  // A transform keeps world values only while its parent does, so the walk
  // stops at the first transform that keeps none. A transform that keeps no
  // world values has had none read since it last changed, so no reader of its
  // version has seen a pose since then either.
  void Stale() {
    ++poseVersion_;
    if (!worldKnown_) return;
    worldKnown_ = false;
    angleKnown_ = false;
    for (Transform* c : children_) c->Stale();
  }

  GameObject& owner_;
  uint64_t* poseChanges_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Pose world_;
  mutable float angleZ_ = 0;
  uint32_t poseVersion_ = 0;
  mutable bool worldKnown_ = false;
  mutable bool angleKnown_ = false;

};

}  // namespace engine
