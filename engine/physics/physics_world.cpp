#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/physics/box2d_glue.h"

namespace engine {

namespace {
constexpr RigidbodyConstraints kFreezeXY = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY;

bool Frozen(const Rigidbody& rb, RigidbodyConstraints axis) { return HasAll(rb.constraints, axis); }

int DepthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// Box2D's callbacks only read layers and ignored pairs and forget joints;
// nothing of the game runs in them.
struct PhysicsWorld::Listeners : b2ContactFilter, b2DestructionListener {
  PhysicsWorld* owner = nullptr;
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return true;
    if (!owner->LayersCollide(a->gameObject().layer(), b->gameObject().layer())) return false;
    return a->ignoredPairs_ == 0 || b->ignoredPairs_ == 0 || !owner->GetIgnoreCollision(*a, *b);
  }
  void SayGoodbye(b2Joint* j) override {
    if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) {
      joint->joint_ = nullptr;
      joint->made_ = false;
    }
    owner->jointsPending_ = true;
    owner->jointGroupsStale_ = true;
  }
  void SayGoodbye(b2Fixture*) override {}
};

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt), listeners_(std::make_unique<Listeners>()) {
  listeners_->owner = this;
  world_ = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  world_->SetContactFilter(listeners_.get());
  world_->SetDestructionListener(listeners_.get());
  b2BodyDef ground;
  ground_ = world_->CreateBody(&ground);
  collides_.fill(0xffffffffu);
  // Room for a busy level's contacts (zones, limbs, weapons), so a frame
  // with more touching pairs than any before does not grow the lists.
  for (auto* v : {&pairs_, &previous_, &raw_}) v->reserve(1024);
  touches_.reserve(1024);
  points_.reserve(256);
  deliverPoints_.reserve(64);
  events_.reserve(1024);
  receivers_.reserve(256);
  groupActs_.reserve(256);
  ignoredPairs_.reserve(64);
  heldContacts_.reserve(256);
  parking_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (never in a normal tear-down) forget it.
  for (Rigidbody* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->fixtures_.clear();
    c->staticBody_ = nullptr;
    c->attached_ = nullptr;
  }
  for (Joint* j : joints_) {
    j->world_ = nullptr;
    j->joint_ = nullptr;
    j->made_ = false;
  }
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 g) {
  world_->SetGravity(ToB2(g));
  WorldEdited();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are numbered 0-31");
  uint32_t ba = 1u << a, bb = 1u << b;
  if (ignore) {
    collides_[a] &= ~bb;
    collides_[b] &= ~ba;
  } else {
    collides_[a] |= bb;
    collides_[b] |= ba;
  }
  refilter_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

namespace {
bool Names(const std::pair<Collider*, Collider*>& p, const Collider& a, const Collider& b) {
  return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
}
}  // namespace

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b || a.world_ != this || b.world_ != this) return;
  auto at = std::find_if(ignoredPairs_.begin(), ignoredPairs_.end(), [&](const auto& p) { return Names(p, a, b); });
  if (ignore == (at != ignoredPairs_.end())) return;
  int step = ignore ? 1 : -1;
  if (ignore) ignoredPairs_.emplace_back(&a, &b);
  else ignoredPairs_.erase(at);
  a.ignoredPairs_ += step;
  b.ignoredPairs_ += step;
  // Box2D asks the filter again about a's contacts (a contact now ignored
  // ends at the next step) and looks for the pairs of its shapes anew.
  for (b2Fixture* f : a.fixtures_) f->Refilter();
  WorldEdited();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  if (a.ignoredPairs_ == 0 || b.ignoredPairs_ == 0) return false;
  return std::any_of(ignoredPairs_.begin(), ignoredPairs_.end(), [&](const auto& p) { return Names(p, a, b); });
}

void PhysicsWorld::DropIgnoredPairs(Collider& c) {
  if (c.ignoredPairs_ == 0) return;
  std::erase_if(ignoredPairs_, [&](const auto& p) {
    if (p.first != &c && p.second != &c) return false;
    (p.first == &c ? p.second : p.first)->ignoredPairs_ -= 1;
    return true;
  });
  c.ignoredPairs_ = 0;
}

// ---- registration ------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& rb) {
  rb.world_ = this;
  rb.depth_ = DepthOf(rb.transform());
  rb.applied_.valid = false;
  MassChanged(rb);
  bodies_.push_back(&rb);
  KeepViewRoom();
  bodiesSorted_ = false;
  needsSync_ = true;
  ++membership_;
  // Colliders below it now belong to it (or to a nearer body).
  for (Collider* c : colliders_) {
    if (c->transform().IsChildOf(rb.transform())) c->dirty_ = true;
  }
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  ForgetAnswersOf(rb);
  if (rb.parked_) {
    rb.parked_ = false;
    --parked_;
  }
  for (Collider* c : rb.colliders_) {
    c->fixtures_.clear();  // go with the body
    c->attached_ = nullptr;
    c->dirty_ = true;
  }
  rb.colliders_.clear();
  // Its joints are made again, for the next body, from the poses then; Box2D
  // destroys those in its world with the body.
  for (Joint* j : joints_) {
    if (rb.body_ && j->Joins(rb.body_)) {
      j->made_ = false;
      jointsPending_ = true;
      jointGroupsStale_ = true;
    }
  }
  if (rb.body_) world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  std::erase(bodies_, &rb);
  needsSync_ = true;
  ++membership_;
}

void PhysicsWorld::Register(Collider& c) {
  c.world_ = this;
  c.id_ = nextColliderId_++;
  c.dirty_ = true;
  colliders_.push_back(&c);
  KeepViewRoom();
  needsSync_ = true;
  ++membership_;
}

void PhysicsWorld::Unregister(Collider& c) {
  DestroyShapes(c);
  if (c.staticBody_) world_->DestroyBody(c.staticBody_);
  c.staticBody_ = nullptr;
  c.world_ = nullptr;
  std::erase(colliders_, &c);
  ++membership_;
  DropPairs(c);
  DropIgnoredPairs(c);
}

void PhysicsWorld::Register(Joint& j) {
  j.world_ = this;
  joints_.push_back(&j);
  needsSync_ = true;
  jointsPending_ = true;
}

void PhysicsWorld::Unregister(Joint& j) {
  if (j.joint_) world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
  j.made_ = false;
  j.world_ = nullptr;
  std::erase(joints_, &j);
  jointGroupsStale_ = true;
}

void PhysicsWorld::OnObjectDestroyed(GameObject& go) {
  // Normally OnDisable has unregistered everything already; this is the safety net.
  for (auto& comp : go.components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) Unregister(*c);
    if (auto* j = dynamic_cast<Joint*>(comp.get()); j && j->world_ == this) Unregister(*j);
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) Unregister(*rb);
  }
}

// Pairs of a collider that leaves end without exit calls: it may be gone by then.
void PhysicsWorld::DropPairs(const Collider& c) {
  contactsEdited_ = true;
  auto has = [&](const Pair& p) { return p.a == &c || p.b == &c; };
  std::erase_if(previous_, has);
  if (!dispatching_) return;
  for (Event& e : events_) {
    if (has(e.pair)) e.pair.a = nullptr;
  }
}

// ---- bodies --------------------------------------------------------------------

void PhysicsWorld::EnsureBody(Rigidbody& rb) {
  if (rb.body_) return;
  Transform& t = rb.transform();
  b2BodyDef def;
  def.type = b2_dynamicBody;
  rb.syncedPosition_ = t.position().xy();
  rb.syncedAngle_ = t.angleZ();
  if (!Usable(rb.syncedPosition_) || !Usable(rb.syncedAngle_)) {
    rt_.ReportError("Rigidbody on '" + rb.gameObject().name + "'", "lies outside the world; simulated at the origin");
    rb.syncedPosition_ = {};
    rb.syncedAngle_ = 0;
  }
  def.position = ToB2(rb.syncedPosition_);
  def.angle = rb.syncedAngle_ * kDeg2Rad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.seenPose_ = t.poseVersion();
  rb.applied_.valid = false;
  MassChanged(rb);
}

bool PhysicsWorld::SettingsApplied(const Rigidbody& rb) {
  const auto& a = rb.applied_;
  return a.valid && a.isKinematic == rb.isKinematic && a.useGravity == rb.useGravity && a.drag == rb.drag &&
         a.angularDrag == rb.angularDrag && a.constraints == rb.constraints && a.mode == rb.collisionDetectionMode &&
         a.mass == rb.mass && a.simulated == rb.simulated;
}

void PhysicsWorld::ApplySettings(Rigidbody& rb) {
  auto& a = rb.applied_;
  b2Body* b = rb.body_;
  bool all = !a.valid;
  if (!SettingsApplied(rb)) WorldEdited();
  if (all || a.isKinematic != rb.isKinematic) {
    b->SetType(rb.isKinematic ? b2_kinematicBody : b2_dynamicBody);
    MassChanged(rb);
  }
  if (all || a.useGravity != rb.useGravity) b->SetGravityScale(rb.useGravity ? 1.0f : 0.0f);
  if (all || a.drag != rb.drag) b->SetLinearDamping(std::max(0.0f, rb.drag.get()));
  if (all || a.angularDrag != rb.angularDrag) b->SetAngularDamping(std::max(0.0f, rb.angularDrag.get()));
  if (all || a.constraints != rb.constraints) {
    b->SetFixedRotation(Frozen(rb, RigidbodyConstraints::FreezeRotationZ));
    // A body held on an axis is usually moved by the game: it must keep making contacts.
    bool held = (rb.constraints & kFreezeXY) != RigidbodyConstraints::None;
    b->SetSleepingAllowed(!held);
    if (held) b->SetAwake(true);
    MassChanged(rb);
  }
  if (all || a.mode != rb.collisionDetectionMode) {
    // Every moving body is swept against static and kinematic ones; only the
    // dynamic modes also sweep it against other moving bodies.
    b->SetBullet(rb.collisionDetectionMode == CollisionDetectionMode::ContinuousDynamic ||
                 rb.collisionDetectionMode == CollisionDetectionMode::ContinuousSpeculative);
  }
  if (all || a.mass != rb.mass) MassChanged(rb);
  if (all || a.simulated != rb.simulated) {
    bool comesIn = rb.simulated && !b->IsEnabled();
    if (comesIn) SyncPose(rb);  // out of the world it was left where it went out
    newContacts_ = newContacts_ || comesIn;
    b->SetEnabled(rb.simulated);
  }
  a = {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.simulated, rb.constraints,
       rb.collisionDetectionMode, true};
  ForgetAnswersOf(rb);
}

// The body's mass is the designer's, whatever its shapes' areas; shapes share it by area.
void PhysicsWorld::ApplyMass(Rigidbody& rb) {
  rb.massDirty_ = false;
  WorldEdited();
  b2Body* b = rb.body_;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  float m = std::max(rb.mass.get(), 1e-4f);
  if (md.mass > 0) {
    md.I *= m / md.mass;
    md.mass = m;
  } else {
    md = {m, b2Vec2(0, 0), m * 0.1f};
  }
  b->SetMassData(&md);
}

// A transform the game moved since the last sync moves the body there. A
// body out of the world is moved only when it comes back or is asked about:
// until then nothing can meet it, and it costs nothing per step.
void PhysicsWorld::SyncPose(Rigidbody& rb) {
  Transform& t = rb.transform();
  if (t.poseVersion() == rb.seenPose_) return;
  Vector2 p = t.position().xy();
  float angle = t.angleZ();
  rb.seenPose_ = t.poseVersion();
  if (p == rb.syncedPosition_ && angle == rb.syncedAngle_) return;
  if (!Usable(p) || !Usable(angle)) return;  // moved out of the world: the body stays where it was
  Teleport(*rb.body_, p, angle * kDeg2Rad);
  rb.body_->SetAwake(true);
  ForgetAnswersOf(rb);
  rb.syncedPosition_ = p;
  rb.syncedAngle_ = angle;
}

void PhysicsWorld::WriteBack(Rigidbody& rb) {
  Transform& t = rb.transform();
  b2Vec2 p = rb.body_->GetPosition();
  float delta = Mathf::DeltaAngle(rb.syncedAngle_, rb.body_->GetAngle() * kRad2Deg);
  bool moved = p.x != rb.syncedPosition_.x || p.y != rb.syncedPosition_.y;
  if (!moved && delta == 0) return;
  if (moved) t.SetPosition({p.x, p.y, t.position().z});
  // Turn about z only, keeping whatever turns the object has on the other axes.
  if (delta != 0) t.SetRotation((Quaternion::AngleAxis(delta, Vector3::forward()) * t.rotation()).normalized());
  rb.syncedPosition_ = t.position().xy();
  rb.syncedAngle_ = t.angleZ();
  rb.seenPose_ = t.poseVersion();
}

b2Body* PhysicsWorld::PrepareBody(Rigidbody& rb) {
  if (needsSync_) {
    SyncTransforms();
  } else {
    EnsureBody(rb);
    ApplySettings(rb);
    if (rb.massDirty_) ApplyMass(rb);
  }
  SyncPose(rb);
  return rb.body_;
}

void PhysicsWorld::CatchUp(b2Body* b) {
  if (b == ground_) return;
  auto* rb = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
  if (rb && !b->IsEnabled()) SyncPose(*rb);
}

// ---- shapes --------------------------------------------------------------------

Rigidbody* PhysicsWorld::HostOf(Collider& c) const {
  for (Transform* t = &c.transform(); t; t = t->parent()) {
    for (auto& comp : t->gameObject().components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) return rb;
    }
  }
  return nullptr;
}

static bool TurnsAboutZOnly(const Quaternion& q) { return q.x == 0 && q.y == 0; }

// The collider object's pose in its body's space. Where the body and the
// chain down to the collider turn about z alone and no scale on the way is
// stretched, it is the local poses between the two composed: the same to the
// bit for as long as they stay, however the body moves, so the shapes are not
// rebuilt for the last-bit wobble of world poses. Otherwise it is worked out
// from the two world poses.
ShapeFrame PhysicsWorld::FrameOf(Collider& c) {
  Transform& t = c.transform();
  Vector3 s = t.lossyScale();
  ShapeFrame f;
  f.scale = {std::fabs(s.x), std::fabs(s.y)};
  Rigidbody* rb = c.attached_;
  if (!rb || &rb->gameObject() == &c.gameObject()) return f;
  Transform& bt = rb->transform();
  if (TurnsAboutZOnly(bt.rotation()) && t.scalesPlain()) {
    Vector3 p;
    Quaternion turn = Quaternion::identity();
    const Transform* u = &t;
    for (; u && u != &bt; u = u->parent()) {
      p = u->localPosition() + u->localRotation() * Vector3::Scale(u->localScale(), p);
      turn = u->localRotation() * turn;
    }
    if (u && TurnsAboutZOnly(turn)) {  // u is null when the collider left its body's tree
      float bodyScale = bt.lossyScale().x;  // the same on every axis
      f.offset = {bodyScale * p.x, bodyScale * p.y};
      f.angle = turn.angleZ() * kDeg2Rad;
      return f;
    }
  }
  float bodyAngle = bt.angleZ() * kDeg2Rad;
  Vector2 d = t.position().xy() - bt.position().xy();
  float cs = std::cos(-bodyAngle), sn = std::sin(-bodyAngle);
  f.offset = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
  f.angle = t.angleZ() * kDeg2Rad - bodyAngle;
  return f;
}

void PhysicsWorld::DestroyShapes(Collider& c) {
  ForgetAnswersOf(c);
  b2Body* body = c.attached_ ? c.attached_->body_ : c.staticBody_;
  if (body) {
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
  }
  c.fixtures_.clear();
  if (c.attached_) {
    std::erase(c.attached_->colliders_, &c);
    MassChanged(*c.attached_);
  }
  c.attached_ = nullptr;
}

void PhysicsWorld::BuildShapes(Collider& c) {
  ++shapeBuilds_;
  newContacts_ = true;
  WorldEdited();
  Rigidbody* was = c.attached_;
  DestroyShapes(c);
  Rigidbody* rb = HostOf(c);
  b2Body* body;
  if (rb) {
    EnsureBody(*rb);
    if (c.staticBody_) world_->DestroyBody(c.staticBody_);
    c.staticBody_ = nullptr;
    c.attached_ = rb;
    if (rb != was) ++membership_;
    rb->colliders_.push_back(&c);
    MassChanged(*rb);
    body = rb->body_;
  } else {
    if (was) ++membership_;
    Transform& t = c.transform();
    c.syncedPosition_ = t.position().xy();
    c.syncedAngle_ = t.angleZ();
    if (!Usable(c.syncedPosition_) || !Usable(c.syncedAngle_)) {
      rt_.ReportError(std::string(c.typeName()) + " on '" + c.gameObject().name + "'", "lies outside the world");
      c.builtLayer_ = c.gameObject().layer();
      c.dirty_ = false;
      return;
    }
    if (!c.staticBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      c.staticBody_ = world_->CreateBody(&def);
    }
    Teleport(*c.staticBody_, c.syncedPosition_, c.syncedAngle_ * kDeg2Rad);
    body = c.staticBody_;
  }
  c.KeepShape();
  c.builtSurface_ = c.surface();
  ShapeFrame frame = FrameOf(c);
  c.builtFrame_ = frame;
  struct Sink : Collider::ShapeSink {
    Collider* collider;
    b2Body* body;
    void Add(const b2Shape& shape) override {
      b2FixtureDef def;
      def.shape = &shape;
      def.density = 1;
      def.friction = std::max(0.0f, collider->friction.get());
      def.restitution = std::clamp(collider->bounciness.get(), 0.0f, 1.0f);
      def.isSensor = collider->isTrigger;
      def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
      collider->fixtures_.push_back(body->CreateFixture(&def));
    }
  } sink;
  sink.collider = &c;
  sink.body = body;
  try {
    c.MakeShapes(frame, sink);
  } catch (const std::exception& e) {
    rt_.ReportError(std::string(c.typeName()) + " on '" + c.gameObject().name + "'", e.what());
  }
  c.builtLayer_ = c.gameObject().layer();
  c.dirty_ = false;
  ForgetAnswersOf(c);
}

// Shapes are rebuilt when their fields or their frame in the body changed; the
// frame is only worked out again once the collider's object may have moved.
void PhysicsWorld::PrepareCollider(Collider& c, bool posesMayDiffer, bool fieldsMayDiffer) {
  Transform& t = c.transform();
  bool moved = posesMayDiffer && t.poseVersion() != c.seenPose_;
  if (!c.dirty_) {
    if ((fieldsMayDiffer && !FieldsBuilt(c)) || (moved && !(FrameOf(c) == c.builtFrame_))) {
      c.dirty_ = true;
    }
  }
  if (c.dirty_) {
    BuildShapes(c);
  } else if (moved && c.staticBody_) {
    Vector2 p = t.position().xy();
    float angle = t.angleZ();
    if ((p != c.syncedPosition_ || angle != c.syncedAngle_) && Usable(p) && Usable(angle)) {
      Teleport(*c.staticBody_, p, angle * kDeg2Rad);
      ForgetAnswersOf(c);
      c.syncedPosition_ = p;
      c.syncedAngle_ = angle;
    }
  }
  c.seenPose_ = t.poseVersion();
  int layer = c.gameObject().layer();
  if (layer != c.builtLayer_ || refilter_) {
    if (layer != c.builtLayer_) ForgetAnswersOf(c);  // looks at the old layer and the new
    c.builtLayer_ = layer;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
    WorldEdited();
  }
}

// ---- joints --------------------------------------------------------------------

// Makes the joint once both its bodies are in the world: fixes what it is made of.
void PhysicsWorld::BuildJoint(Joint& j) {
  Rigidbody* own = j.gameObject().GetComponent<Rigidbody>().get();
  if (!own || own->world_ != this || !own->body_) {
    if (!j.reportedMissingBody_) {
      j.reportedMissingBody_ = true;
      rt_.ReportError(std::string(j.typeName()) + " on '" + j.gameObject().name + "'",
                      "needs an enabled Rigidbody on the same object");
    }
    return;
  }
  b2Body* other = ground_;
  if (Rigidbody* cb = j.connectedBody.get()) {
    if (cb->world_ != this || !cb->body_) return;  // joined once that body is simulated
    other = cb->body_;
  }
  if (other == own->body_) return;
  CatchUp(own->body_);
  CatchUp(other);
  j.Define(own->body_, other);
  jointGroupsStale_ = true;
}

// Joints sharing a body (the ground aside) are one group: Box2D solves them in
// one island, so they go in and out of its world together.
void PhysicsWorld::GroupJoints() {
  jointGroupsStale_ = false;
  auto shares = [&](const Joint& a, const Joint& b) {
    for (const b2Body* x : {a.frame_.bodyA, a.frame_.bodyB}) {
      if (x != ground_ && (x == b.frame_.bodyA || x == b.frame_.bodyB)) return true;
    }
    return false;
  };
  for (size_t i = 0; i < joints_.size(); ++i) {
    Joint& j = *joints_[i];
    j.group_ = static_cast<uint32_t>(i);
    if (!j.made_) continue;
    for (size_t k = 0; k < i; ++k) {
      const Joint& e = *joints_[k];
      if (!e.made_ || e.group_ == j.group_ || !shares(j, e)) continue;
      uint32_t from = j.group_;  // join j's group so far to e's
      for (size_t m = 0; m <= i; ++m) {
        if (joints_[m]->group_ == from) joints_[m]->group_ = e.group_;
      }
    }
  }
  groupActs_.resize(joints_.size());
}

namespace {
bool Moves(const b2Body* b) { return b->GetType() == b2_dynamicBody && b->IsEnabled(); }
bool MayMove(const b2Body* b) { return b->GetType() != b2_staticBody && b->IsEnabled(); }
// A solid contact, touching or near enough to touch within the step (a
// kinematic body's contacts are all with moving bodies).
bool Touches(const b2Body* b) {
  if (!b->IsEnabled() || b->GetType() == b2_staticBody) return false;
  for (const b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
    if (!ce->contact->GetFixtureA()->IsSensor() && !ce->contact->GetFixtureB()->IsSensor()) return true;
  }
  return false;
}
}  // namespace

// Before each step: a group of joints is in Box2D's world while Box2D could
// solve one of its bodies with something that moves: one of them moves, or
// has a contact. The contacts Box2D would find at the start of the step are
// found first, once the groups that move are in (their joints keep joined
// bodies from meeting), as Box2D would have found them.
bool PhysicsWorld::PlaceJoints() {
  bool findContacts = newContacts_;
  newContacts_ = false;
  // Quiet, nothing goes in or out: the new contacts are found by Step itself, the same.
  if (joints_.empty() || (jointsQuiet_ && !jointGroupsStale_)) return false;
  if (jointGroupsStale_) GroupJoints();
  std::fill(groupActs_.begin(), groupActs_.end(), 0);
  auto mark = [&](bool (*acts)(const b2Body*)) {
    for (Joint* j : joints_) {
      if (j->made_ && !groupActs_[j->group_]) groupActs_[j->group_] = acts(j->frame_.bodyA) || acts(j->frame_.bodyB);
    }
  };
  auto place = [&](bool takeOut) {
    for (Joint* j : joints_) {
      if (!j->made_ || groupActs_[j->group_] == (j->joint_ != nullptr)) continue;
      if (!j->joint_) {
        j->joint_ = j->Create(*this);
        j->joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
      } else if (takeOut) {
        world_->DestroyJoint(j->joint_);
        j->joint_ = nullptr;
      }
    }
  };
  mark(Moves);
  if (findContacts) {
    place(false);  // the others may yet touch something
    // What Step would do first; it then finds nothing more.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  }
  mark(Touches);
  place(true);
  // Out of Box2D's world with bodies that are out of it too (a live enemy's
  // rag-doll joints): nothing changes their place until settings or joints do.
  jointsQuiet_ = std::none_of(joints_.begin(), joints_.end(), [](const Joint* j) {
    return j->joint_ || (j->made_ && (MayMove(j->frame_.bodyA) || MayMove(j->frame_.bodyB)));
  });
  return findContacts;
}

// Box2D looks for the moved body's new contacts at the start of the next step.
// A moved static body is never looked at again by Box2D on its own: bodies
// parked beside it step again.
void PhysicsWorld::Teleport(b2Body& b, Vector2 position, float angle) {
  b.SetTransform(ToB2(position), angle);
  newContacts_ = true;
  if (b.GetType() == b2_staticBody) WorldEdited();
  else if (b.GetContactList()) contactsEdited_ = true;  // their points moved with it
}

void PhysicsWorld::BreakJoint(Joint& j, float force) {
  if (j.joint_) world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
  j.made_ = false;
  jointGroupsStale_ = true;
  if (j.onBreak) rt_.Guard(j, "onBreak", [&] { j.onBreak(force); });
  rt_.Destroy(j);
}

// ---- the step --------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // Every pose a body or shape copied is as the transform has it while no
  // transform has moved and nothing came or went since the last sync: then
  // only the fields are looked at. The fields are not looked at either while
  // none changed since a sync found them all applied and built.
  bool posesMayDiffer = needsSync_ || rt_.poseChanges() != syncedPoses_;
  bool fieldsMayDiffer = needsSync_ || FieldsMayDiffer();
  uint64_t fields = WatchedFieldChanges();
  needsSync_ = false;
  if (posesMayDiffer || fieldsMayDiffer || refilter_ || rt_.layerChanges() != syncedLayers_) {
    if (!bodiesSorted_) {
      std::stable_sort(bodies_.begin(), bodies_.end(), [](Rigidbody* a, Rigidbody* b) { return a->depth_ < b->depth_; });
      bodiesSorted_ = true;
    }
    bool settled = true;  // every field looked at was as applied or built
    for (Rigidbody* rb : bodies_) {  // most bodies have nothing new: each call is skipped on a look
      if (!rb->body_) EnsureBody(*rb);
      if ((fieldsMayDiffer || !rb->applied_.valid) && !SettingsApplied(*rb)) {
        ApplySettings(*rb);
        settled = false;
      }
      if (posesMayDiffer && rb->applied_.simulated && rb->transform().poseVersion() != rb->seenPose_) SyncPose(*rb);
    }
    if (fieldsMayDiffer || refilter_ || rt_.layerChanges() != syncedLayers_) {
      for (Collider* c : colliders_) {
        bool built = !fieldsMayDiffer || FieldsBuilt(*c);
        settled = settled && built;
        if (!built || !ShapesCurrent(*c, posesMayDiffer, false)) PrepareCollider(*c, posesMayDiffer, fieldsMayDiffer);
      }
    } else {  // every shape is on the layer it was filtered for: only a move is new
      for (Collider* c : colliders_) {
        if (!PoseCurrent(*c, posesMayDiffer)) PrepareCollider(*c, posesMayDiffer, false);
      }
    }
    if (fieldsMayDiffer) {  // a field found changed is looked at once more at the next sync
      fieldsSettled_ = settled;
      settledFields_ = fields;
    }
  }
  refilter_ = false;
  FinishSync();
  syncedPoses_ = rt_.poseChanges();  // a sync only reads poses
  syncedLayers_ = rt_.layerChanges();
  bodyPoses_ = syncedPoses_;
  for (QueryView& v : views_) v.poses = syncedPoses_;
}

// What a sync does once bodies and shapes are up to date: masses, then joints.
void PhysicsWorld::FinishSync() {
  if (massesDirty_) {
    massesDirty_ = false;
    for (Rigidbody* rb : bodies_) {
      if (rb->massDirty_) ApplyMass(*rb);
    }
  }
  if (jointsPending_) {  // a joint waiting for its bodies is tried at every sync
    jointsPending_ = false;
    for (Joint* j : joints_) {
      if (!j->made_ && j->isAlive()) {
        BuildJoint(*j);
        if (!j->made_) jointsPending_ = true;
      }
    }
  }
}

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0) return;
  SyncTransforms();
  bool findContacts = newContacts_;
  bool foundContacts = PlaceJoints();
  if (dt != lastStep_ || velocityIterations != lastIterations_[0] || positionIterations != lastIterations_[1]) {
    WorldEdited();
    lastStep_ = dt;
    lastIterations_[0] = velocityIterations;
    lastIterations_[1] = positionIterations;
  }
  if (parked_ > 0 && findContacts && !foundContacts) {
    // What Step would do first, so that a parked body's new contacts are seen.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  }
  heldContacts_.clear();
  parking_.clear();
  for (Rigidbody* rb : bodies_) {
    if (!rb->applied_.simulated) continue;  // out of the world: Box2D leaves it alone
    b2Body* b = rb->body_;
    if (rb->parked_ && (b->IsAwake() || !Parkable(*rb) || ContactsKey(*b) != rb->parkedContacts_)) Unpark(*rb);
    b2Vec2 v = b->GetLinearVelocity();
    rb->preStepVelocity_ = FromB2(v);
    rb->awakeBeforeStep_ = b->IsAwake();
    if (b->GetType() != b2_dynamicBody) continue;
    bool fx = Frozen(*rb, RigidbodyConstraints::FreezePositionX), fy = Frozen(*rb, RigidbodyConstraints::FreezePositionY);
    if (!fx && !fy) continue;
    rb->pinnedPosition_ = FromB2(b->GetPosition());
    b->SetLinearVelocity({fx ? 0 : v.x, fy ? 0 : v.y});
    if (b->IsAwake() && Parkable(*rb)) RecordHeld(*rb);
  }

  world_->Step(dt, velocityIterations, positionIterations);

  // Box2D brings up to date only the contacts of bodies that are awake; those
  // of bodies that sleep (or are parked) beside static ones stay as they were.
  bool contactsStill = true;
  for (Rigidbody* rb : bodies_) {
    if (!rb->applied_.simulated) continue;
    b2Body* b = rb->body_;
    if (b->GetType() == b2_dynamicBody) {
      bool fx = Frozen(*rb, RigidbodyConstraints::FreezePositionX), fy = Frozen(*rb, RigidbodyConstraints::FreezePositionY);
      if (fx || fy) {
        b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        b2Vec2 held(fx ? rb->pinnedPosition_.x : p.x, fy ? rb->pinnedPosition_.y : p.y);
        if (held.x != p.x || held.y != p.y) {
          Teleport(*b, FromB2(held), b->GetAngle());
          rb->heldFirst_ = -1;  // Box2D moved it (and its shapes in the broad phase): not parked
        }
        b->SetLinearVelocity({fx ? 0 : v.x, fy ? 0 : v.y});
      }
    }
    if ((rb->awakeBeforeStep_ || b->IsAwake()) && b->GetContactList()) contactsStill = false;
    if (b->IsAwake()) WriteBack(*rb);
    // Box2D may have moved it, unless it is kinematic and still (a shield held in an idle hand).
    bool still = b->GetType() == b2_kinematicBody && b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0;
    if ((rb->awakeBeforeStep_ || b->IsAwake()) && !still) ForgetAnswersOf(*rb);
    if (rb->awakeBeforeStep_ && !b->IsAwake()) FellAsleep(*rb);
  }
  for (Rigidbody* rb : parking_) {
    if (rb->heldFirst_ >= 0 && StepLeftAsItWas(*rb)) Park(*rb);
    rb->heldFirst_ = -1;
  }

  broken_.clear();
  float inv = 1.0f / dt;
  for (Joint* j : joints_) {
    if (!j->made_ || (j->breakForce >= kUnbreakable && j->breakTorque >= kUnbreakable)) continue;
    float force = j->joint_ ? j->joint_->GetReactionForce(inv).Length() : 0.0f;  // out of the world: none
    float torque = j->joint_ ? std::fabs(j->joint_->GetReactionTorque(inv)) : 0.0f;
    if (force > j->breakForce || torque > j->breakTorque) broken_.emplace_back(j, force);
  }
  for (auto& [j, force] : broken_) BreakJoint(*j, force);

  CollectContacts(contactsStill);
  DispatchContacts();
}

}  // namespace engine
