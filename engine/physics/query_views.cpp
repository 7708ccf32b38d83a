// A query syncs what it can see: the colliders its layer mask takes, as they
// are now or as their shapes were last filtered, and the bodies carrying them,
// each body with all of its shapes. Its answer is the one a full sync would
// give; what it leaves is still stale for the next full sync to find.
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
bool OnLayers(LayerMask mask, int layer) { return (static_cast<uint32_t>(mask) >> layer) & 1u; }
}  // namespace

void PhysicsWorld::KeepViewRoom() {
  for (QueryView& v : views_) {
    if (v.colliders.capacity() < colliders_.capacity()) v.colliders.reserve(colliders_.capacity());
  }
}

void PhysicsWorld::Gather(QueryView& v, LayerMask mask) {
  v.mask = mask;
  v.members = membership_;
  v.layers = rt_.layerChanges();
  v.poses = syncedPoses_;  // the last full sync read every pose
  v.colliders.clear();
  uint8_t bit = ViewBit(v);
  for (Rigidbody* rb : bodies_) rb->inViews_ &= static_cast<uint8_t>(~bit);
  auto sees = [&](const Collider& c) { return OnLayers(mask, c.gameObject().layer()) || OnLayers(mask, c.builtLayer_); };
  for (Collider* c : colliders_) {
    if (c->attached_ && sees(*c)) c->attached_->inViews_ |= bit;
  }
  size_t bodies = 0;
  for (Collider* c : colliders_) {
    if (c->attached_ ? (c->attached_->inViews_ & bit) != 0 : sees(*c)) v.colliders.push_back(c);
  }
  for (Rigidbody* rb : bodies_) bodies += (rb->inViews_ & bit) != 0;
  v.everything = bodies == bodies_.size() && v.colliders.size() == colliders_.size();
}

PhysicsWorld::QueryView& PhysicsWorld::ViewFor(LayerMask mask) {
  QueryView* same = nullptr;
  for (QueryView& v : views_) {
    if (v.mask != mask) continue;
    if (v.members == membership_ && v.layers == rt_.layerChanges()) return v;
    same = &v;
  }
  QueryView& v = same ? *same : views_[nextView_++ % views_.size()];
  Gather(v, mask);
  return v;
}

void PhysicsWorld::SyncFor(LayerMask mask) {
  // Something came or went, changed layer or is pending for the whole world: sync it all.
  if (needsSync_ || refilter_ || massesDirty_ || rt_.layerChanges() != syncedLayers_) return SyncTransforms();
  QueryView& v = ViewFor(mask);
  if (v.everything) return SyncTransforms();
  uint64_t poses = rt_.poseChanges();
  bool viewMoved = poses != v.poses, bodiesMoved = poses != bodyPoses_;
  // While no watched field changed since a full sync found them all applied,
  // only moves are looked for: the bodies' while any transform moved since
  // they were all synced, the view's shapes' while one moved since it was.
  bool fieldsMayDiffer = FieldsMayDiffer();
  // What the query sees is brought fully up to date. Of the other bodies, a
  // move, a new type or an enablement reaches Box2D's broad phase: they are
  // done now, in a full sync's order, so that the tree and the pairs Box2D
  // finds next step are the same as had everything been synced; a body's
  // other settings and the other shapes wait for the step. A kinematic body
  // the query does not see is moved by the step's sync: the game moves the
  // animated ones every frame, and each move out of its broad-phase box
  // costs a reinsertion and a pair search, once a step is enough.
  uint8_t bit = ViewBit(v);
  if (fieldsMayDiffer) {
    for (Rigidbody* rb : bodies_) {
      bool seen = (rb->inViews_ & bit) != 0;
      bool byStep = !seen && rb->isKinematic && rb->applied_.isKinematic;
      bool moved = !byStep && (seen ? viewMoved : bodiesMoved) && rb->transform().poseVersion() != rb->seenPose_;
      // A body's settings go before its move, as in a full sync.
      bool settle = seen || moved ? !SettingsApplied(*rb)
                                  : rb->applied_.isKinematic != rb->isKinematic || rb->applied_.simulated != rb->simulated;
      if (settle) ApplySettings(*rb);
      if (moved && rb->applied_.simulated) SyncPose(*rb);
    }
  } else if (bodiesMoved) {  // a body out of the world is moved when it comes back
    for (Rigidbody* rb : bodies_) {
      if (!rb->applied_.simulated || rb->transform().poseVersion() == rb->seenPose_) continue;
      if ((rb->inViews_ & bit) != 0 ? viewMoved : !rb->applied_.isKinematic) SyncPose(*rb);
    }
  }
  // Every shape is on the layer it was filtered for (else the sync was whole).
  if (fieldsMayDiffer) {
    for (Collider* c : v.colliders) {
      if (!ShapesCurrent(*c, viewMoved, true)) PrepareCollider(*c, viewMoved, true);
    }
  } else if (viewMoved) {
    for (Collider* c : v.colliders) {
      if (!PoseCurrent(*c, true)) PrepareCollider(*c, true, false);
    }
  }
  if (v.members != membership_) return SyncTransforms();  // a shape moved to another body
  FinishSync();
  v.poses = bodyPoses_ = poses;
}

}  // namespace engine
