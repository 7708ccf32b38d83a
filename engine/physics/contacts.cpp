// After each step: the touching pairs of colliders, compared with the last
// step's, become enter, stay and exit calls to the components that have them.
#include <algorithm>

#include "engine/physics/box2d_glue.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The touching pairs of colliders after this step, in key order. Their points
// are left to MakePoints: most pairs have no hook that wants them.
void PhysicsWorld::CollectContacts(bool still) {
  still = still && !contactsEdited_ && world_->GetContactCount() == collectedContacts_;
  contactsEdited_ = false;
  collectedContacts_ = world_->GetContactCount();
  if (still) {
    pairs_ = previous_;  // their shapes and manifolds still in raw_ and touches_
    return;
  }
  raw_.clear();
  touches_.clear();
  for (b2Contact* ct = world_->GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching() || !ct->IsEnabled()) continue;
    const b2Fixture* fa = ct->GetFixtureA();
    const b2Fixture* fb = ct->GetFixtureB();
    Collider* ca = ColliderOf(fa);
    Collider* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) continue;
    bool flip = cb->id_ < ca->id_;
    Pair p;
    p.a = flip ? cb : ca;
    p.b = flip ? ca : cb;
    p.key = (static_cast<uint64_t>(p.a->id_) << 32) | p.b->id_;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.first = static_cast<uint32_t>(touches_.size());
    p.count = 0;
    p.seq = static_cast<uint32_t>(raw_.size());
    if (!p.trigger) {
      touches_.push_back({*ct->GetManifold(), fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform(),
                          fa->GetShape()->m_radius, fb->GetShape()->m_radius, flip});
      p.count = 1;
    }
    raw_.push_back(p);
  }
  // Box2D's order among the shapes of one pair of colliders (their first
  // point comes first): it does not hang on which other pairs touch.
  std::sort(raw_.begin(), raw_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key || (x.key == y.key && x.seq < y.seq); });
  pairs_.clear();
  for (uint32_t r = 0; r < raw_.size(); ++r) {
    const Pair& shapes = raw_[r];
    if (pairs_.empty() || pairs_.back().key != shapes.key) {
      pairs_.push_back(shapes);
      pairs_.back().first = r;
      pairs_.back().count = 0;
    }
    Pair& p = pairs_.back();
    p.trigger = p.trigger && shapes.trigger;  // a solid part of a collider pair makes it a collision
    ++p.count;
  }
}

// The points of each solid shape pair in turn, as the step left them.
void PhysicsWorld::MakePoints(const Pair& pair) {
  points_.clear();
  for (uint32_t r = pair.first; r < pair.first + pair.count; ++r) {
    const Pair& shapes = raw_[r];
    if (shapes.count == 0) continue;  // a sensor's
    const Touch& t = touches_[shapes.first];
    b2WorldManifold wm;
    wm.Initialize(&t.manifold, t.xfA, t.radiusA, t.xfB, t.radiusB);
    Vector2 normal = FromB2(wm.normal) * (t.flip ? -1.0f : 1.0f);  // from a toward b
    for (int i = 0; i < t.manifold.pointCount; ++i) {
      points_.push_back({Vector3(FromB2(wm.points[i])), Vector3(normal), wm.separations[i], pair.a, pair.b});
    }
  }
}

void PhysicsWorld::DispatchContacts() {
  events_.clear();
  size_t i = 0, k = 0;
  while (i < pairs_.size() || k < previous_.size()) {
    if (k == previous_.size() || (i < pairs_.size() && pairs_[i].key < previous_[k].key)) {
      events_.push_back({Phase::Enter, pairs_[i++]});
    } else if (i == pairs_.size() || previous_[k].key < pairs_[i].key) {
      events_.push_back({Phase::Exit, previous_[k++]});
    } else {
      if (pairs_[i].trigger == previous_[k].trigger) {
        events_.push_back({Phase::Stay, pairs_[i]});
      } else {
        events_.push_back({Phase::Exit, previous_[k]});
        events_.push_back({Phase::Enter, pairs_[i]});
      }
      ++i;
      ++k;
    }
  }
  previous_.swap(pairs_);
  dispatching_ = true;
  try {
    for (size_t e = 0; e < events_.size(); ++e) Deliver(events_[e]);
  } catch (...) {
    dispatching_ = false;
    throw;
  }
  dispatching_ = false;
}

template <class F>
void PhysicsWorld::SendTo(GameObject& go, uint16_t absent, const char* hook, F&& call) {
  size_t start = receivers_.size();
  for (auto& c : go.components()) {
    if ((c->noHooks_ & absent) == 0) receivers_.push_back(c.get());
  }
  size_t end = receivers_.size();
  for (size_t i = start; i < end; ++i) {
    Component* c = receivers_[i];
    if (!c->isAlive() || !c->isActiveAndEnabled()) continue;
    try {
      rt_.Guard(*c, hook, [&] { call(*c); });
    } catch (...) {  // rethrown under rethrowErrors
      receivers_.resize(start);
      throw;
    }
  }
  receivers_.resize(start);
}

bool PhysicsWorld::Hears(const GameObject* go, uint16_t absent) { return go && (go->noHooksOfAll_ & absent) == 0; }

void PhysicsWorld::Deliver(const Event& e) {
  Collider* a = e.pair.a;
  Collider* b = e.pair.b;
  auto live = [this](Collider* c) { return c && c->world_ == this && c->isAlive(); };
  if (!live(a) || !live(b)) return;
  const uint16_t absent = e.pair.trigger ? (e.phase == Phase::Enter  ? Component::kNoTriggerEnter
                                            : e.phase == Phase::Stay ? Component::kNoTriggerStay
                                                                     : Component::kNoTriggerExit)
                                         : (e.phase == Phase::Enter  ? Component::kNoCollisionEnter
                                            : e.phase == Phase::Stay ? Component::kNoCollisionStay
                                                                     : Component::kNoCollisionExit);
  // Most pairs have no object on either side with the hook: with no call made,
  // none can come to have it meanwhile.
  auto heard = [&](const Collider* c) {
    return Hears(&c->gameObject(), absent) || (c->attached_ && Hears(&c->attached_->gameObject(), absent));
  };
  if (!heard(a) && !heard(b)) return;
  bool pointsMade = false;
  for (int side = 0; side < 2; ++side) {
    Collider* self = side == 0 ? a : b;
    Collider* other = side == 0 ? b : a;
    if (!live(self) || !live(other)) return;
    GameObject& own = self->gameObject();
    GameObject* bodyObject = self->attached_ ? &self->attached_->gameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    if (e.pair.trigger) {
      const char* hook = e.phase == Phase::Enter ? "OnTriggerEnter" : e.phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit";
      auto call = [&](Component& c) {
        if (e.phase == Phase::Enter) c.OnTriggerEnter(*other);
        else if (e.phase == Phase::Stay) c.OnTriggerStay(*other);
        else c.OnTriggerExit(*other);
      };
      if (Hears(&own, absent)) SendTo(own, absent, hook, call);
      if (Hears(bodyObject, absent)) SendTo(*bodyObject, absent, hook, call);
      continue;
    }
    // The event is made only for an object that hears it; a hook of the
    // collider's own object may add a listener to the body's object.
    if (!Hears(&own, absent) && !Hears(bodyObject, absent)) continue;
    Collision col;
    col.collider = other;
    col.rigidbody = other->attached_;
    col.gameObject = &other->gameObject();
    col.transform = other->attached_ ? &other->attached_->transform() : &other->transform();
    Vector2 vo = other->attached_ ? other->attached_->preStepVelocity_ : Vector2{};
    Vector2 vs = self->attached_ ? self->attached_->preStepVelocity_ : Vector2{};
    col.relativeVelocity = Vector3(vo - vs);
    if (e.phase != Phase::Exit) {
      if (!pointsMade) {
        MakePoints(e.pair);
        pointsMade = true;
      }
      // The points' normals point from a to b; each side sees them pointing at itself.
      size_t start = deliverPoints_.size();
      for (ContactPoint cp : points_) {
        if (side == 0) cp.normal = -cp.normal;
        cp.thisCollider = self;
        cp.otherCollider = other;
        deliverPoints_.push_back(cp);
      }
      col.contacts = std::span<const ContactPoint>(deliverPoints_.data() + start, points_.size());
    }
    const char* hook = e.phase == Phase::Enter ? "OnCollisionEnter" : e.phase == Phase::Stay ? "OnCollisionStay" : "OnCollisionExit";
    auto call = [&](Component& c) {
      if (e.phase == Phase::Enter) c.OnCollisionEnter(col);
      else if (e.phase == Phase::Stay) c.OnCollisionStay(col);
      else c.OnCollisionExit(col);
    };
    if (Hears(&own, absent)) SendTo(own, absent, hook, call);
    if (Hears(bodyObject, absent)) SendTo(*bodyObject, absent, hook, call);
    deliverPoints_.clear();
  }
}

}  // namespace engine
