/*
 * Answers spatial queries on the Box2D world (ray casts, circle casts, circle overlaps and a
 * coarse search for dynamic bodies) and converts constraint flags to and from content. Each query
 * calls SyncFor with its layer mask, then lets Box2D's tree feed a local callback that filters
 * fixtures through Accepts. Overlaps that found at most one collider are remembered in
 * overlapAnswers_, a ring that NoteAnswer fills and ForgetAnswersOn thins out when given a
 * collider that could alter an answer.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <box2d/b2_distance.h>  // b2ShapeCast; box2d.h leaves it out

#include "engine/field_codec.h"
#include "engine/physics/box2d_glue.h"

namespace engine {

namespace {
// Casts longer than this are cut: a level is far smaller, and Box2D's tree
// works in floats.
constexpr float kMaxCastDistance = 10000;

// Order matters to Write, which takes names greedily from the top: the combined sets must come
// before the single axes they contain, or FreezeAll would be written as six names.
constexpr std::pair<RigidbodyConstraints, const char*> kConstraintNames[] = {
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
    {RigidbodyConstraints::None, "None"},
};

RigidbodyConstraints ConstraintNamed(const std::string& name) {
  for (auto& [flags, n] : kConstraintNames) {
    if (name == n) return flags;
  }
  throw FieldError("'" + name + "' is not a constraint (FreezePositionX ... FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll, None)");
}
}  // namespace

void FieldCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& v, const Json& j, LoadContext&) {
  if (j.is_number_integer()) {
    long long n = j.get<long long>();
    // 126 is 2 + 4 + 8 + 16 + 32 + 64, so any other bit is refused: 80 (16 + 64) passes, 3 fails
    // on its lowest bit. Zero passes as None.
    if (n < 0 || (n & ~126LL) != 0) throw FieldError("constraint flags " + std::to_string(n) + " are not a set of 2, 4, 8, ... 64");
    v = static_cast<RigidbodyConstraints>(n);
  } else if (j.is_string()) {
    v = ConstraintNamed(j.get<std::string>());
  } else if (j.is_array()) {
    // Flags are gathered from nothing, so an empty list means None and a repeated name changes
    // nothing.
    v = RigidbodyConstraints::None;
    for (auto& item : j) {
      if (!item.is_string()) throw FieldError("expected constraint names");
      v = v | ConstraintNamed(item.get<std::string>());
    }
  } else {
    throw FieldError("expected a constraint name, a list of names or a number");
  }
}

Json FieldCodec<RigidbodyConstraints>::Write(RigidbodyConstraints v, SaveContext&) {
  Json names = Json::array();
  RigidbodyConstraints left = v;
  for (auto& [flags, n] : kConstraintNames) {
    if (flags != RigidbodyConstraints::None && HasAll(left, flags)) {
      names.push_back(n);
      // Flags already named are removed so that no later entry repeats them: 78 gives
      // FreezePosition (14), then FreezeRotationZ (64). None leaves the list empty, which Read
      // turns back into None.
      left = left & ~flags;
    }
  }
  return names;
}

PhysicsWorld& Physics::world() { return Runtime::Current().GetSystem<PhysicsWorld>(); }

bool PhysicsWorld::Accepts(const b2Fixture& f, LayerMask mask, QueryTriggerInteraction triggers) const {
  const Collider* c = ColliderOf(&f);
  // The layer's bit is shifted down to bit 0: mask 8 accepts layer 3, since 8 >> 3 is 1. A fixture
  // without a collider is invisible to queries.
  if (!c || !((static_cast<uint32_t>(mask) >> c->gameObject().layer()) & 1u)) return false;
  return !f.IsSensor() || HitsTriggers(triggers);
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
  return triggers == QueryTriggerInteraction::Collide ||
         (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

void PhysicsWorld::FillHit(RaycastHit& hit, Collider& c, Vector2 point, Vector2 normal, float distance, float z) {
  // The simulation is flat, so the hit takes its depth from the caster's origin.
  hit.point = {point.x, point.y, z};
  hit.normal = Vector3(normal.normalized());
  hit.distance = distance;
  hit.collider = c.ref<Collider>();
  Rigidbody* rb = c.attached_;
  hit.rigidbody = rb ? rb->ref<Rigidbody>() : Ref<Rigidbody>{};
  hit.transform = rb ? rb->transform().ref() : c.transform().ref();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  Vector2 d = direction.xy().normalized();
  // The direction is flattened first, so one pointing only along z hits nothing. Written as
  // !(maxDistance > 0), the test turns away NaN as well as zero and negatives.
  if (d.sqrMagnitude() == 0 || !(maxDistance > 0) || !Usable(origin.xy()) || !Usable(d)) return false;
  // The default distance is infinite, which would give the cast no usable end point.
  float length = std::min(maxDistance, kMaxCastDistance);
  SyncFor(mask);
  struct Nearest : b2RayCastCallback {
    const PhysicsWorld* world;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      if (!world->Accepts(*f, mask, triggers)) return -1;  // look through it
      best = f;
      point = p;
      normal = n;
      fraction = fr;
      // Box2D reports fixtures in no set order; returning the fraction clips the ray there, so the
      // last accepted fixture is the nearest.
      return fr;  // only nearer hits from now on
    }
  } cb;
  cb.world = this;
  cb.mask = mask;
  cb.triggers = triggers;
  Vector2 o = origin.xy();
  world_->RayCast(&cb, ToB2(o), ToB2(o + d * length));
  if (!cb.best) return false;
  // The fraction is of the clipped length: 0.2 of a 50 unit cast is a distance of 10.
  FillHit(hit, *ColliderOf(cb.best), FromB2(cb.point), FromB2(cb.normal), cb.fraction * length, origin.z);
  return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction triggers) {
  Vector2 d = direction.xy().normalized();
  if (d.sqrMagnitude() == 0 || !(maxDistance > 0) || !Usable(origin.xy()) || !Usable(d)) return false;
  float length = std::min(maxDistance, kMaxCastDistance);
  SyncFor(mask);
  struct Nearest : b2QueryCallback {
    const PhysicsWorld* world;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    b2CircleShape circle;
    b2ShapeCastInput input;
    b2Fixture* best = nullptr;
    b2ShapeCastOutput out;
    // Above 1, the largest fraction a cast can return, so the first hit is accepted.
    float lambda = 2;
    // The tree hands over fixtures in no order of distance, so each accepted one is cast against
    // in full and the smallest lambda wins. Returning true keeps the search going.
    bool ReportFixture(b2Fixture* f) override {
      if (!world->Accepts(*f, mask, triggers)) return true;
      input.transformA = f->GetBody()->GetTransform();
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        input.proxyA.Set(f->GetShape(), i);
        b2ShapeCastOutput o;
        // False as well when the circle starts inside the shape: such shapes are not hit.
        if (b2ShapeCast(&o, &input) && o.lambda < lambda) {
          lambda = o.lambda;
          out = o;
          best = f;
        }
      }
      return true;
    }
  } cb;
  cb.world = this;
  cb.mask = mask;
  cb.triggers = triggers;
  if (!Usable(radius)) return false;
  // A negative radius is cast as a point.
  cb.circle.m_radius = std::max(radius, 0.0f);
  Vector2 o = origin.xy();
  // The proxy copies the radius and keeps a pointer to the circle's centre, so the radius must be
  // set before this and the circle must outlive the query.
  cb.input.proxyB.Set(&cb.circle, 0);
  cb.input.transformB.Set(ToB2(o), 0);
  cb.input.translationB = ToB2(d * length);
  Vector2 end = o + d * length;
  // Covers the whole sweep plus the polygon skin of 0.01: radius 0.5 moving 10 along x from the
  // origin searches from (-0.51, -0.51) to (10.51, 0.51).
  float r = cb.circle.m_radius + b2_polygonRadius;
  b2AABB box;
  box.lowerBound = {std::min(o.x, end.x) - r, std::min(o.y, end.y) - r};
  box.upperBound = {std::max(o.x, end.x) + r, std::max(o.y, end.y) + r};
  world_->QueryAABB(&cb, box);
  if (!cb.best) return false;
  Vector2 normal = FromB2(cb.out.normal);
  if (Vector2::Dot(normal, d) > 0) normal = -normal;  // facing the caster
  FillHit(hit, *ColliderOf(cb.best), FromB2(cb.out.point), normal, cb.lambda * length, origin.z);
  return true;
}

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggerInteraction triggers) {
  // An empty span must leave here, because the code below writes results[0] without another check.
  if (results.empty() || !(radius >= 0) || !Usable(radius) || !Usable(centre.xy())) return 0;
  SyncFor(mask);
  // UseGlobal is resolved to a plain yes or no here, so answers kept under another global setting
  // do not match.
  OverlapAnswer asked{centre.xy(), radius, static_cast<uint32_t>(mask), HitsTriggers(triggers), nullptr, {}, {}};
  for (const OverlapAnswer& a : overlapAnswers_) {
    // Only an exact repeat of a query matches. Layers of 0 mark a blank slot, which a query with
    // an empty mask must not take for an answer.
    if (a.layers == asked.layers && a.layers != 0 && a.centre == asked.centre && a.radius == radius &&
        a.triggers == asked.triggers) {
      if (!a.found) return 0;
      results[0] = a.found;
      return 1;
    }
  }
  struct Gather : b2QueryCallback {
    const PhysicsWorld* world;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    b2CircleShape circle;
    b2Transform at;
    std::span<Collider*> results;
    int count = 0;
    bool ReportFixture(b2Fixture* f) override {
      if (!world->Accepts(*f, mask, triggers)) return true;
      Collider* c = ColliderOf(f);
      for (int i = 0; i < count; ++i) {
        if (results[static_cast<size_t>(i)] == c) return true;  // another piece of one collider
      }
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        if (b2TestOverlap(&circle, 0, f->GetShape(), i, at, f->GetBody()->GetTransform())) {
          results[static_cast<size_t>(count++)] = c;
          break;
        }
      }
      // Stopping as soon as the span is full is also what keeps the write above in bounds.
      return static_cast<size_t>(count) < results.size();  // full: the rest are left out
    }
  } cb;
  cb.world = this;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.circle.m_radius = radius;
  cb.at.Set(ToB2(centre), 0);
  cb.results = results;
  b2AABB box;
  box.lowerBound = {centre.x - radius, centre.y - radius};
  box.upperBound = {centre.x + radius, centre.y + radius};
  world_->QueryAABB(&cb, box);
  // Only a complete answer may be kept. One collider in a span of five is complete; one in a span
  // of one may have crowded out others.
  if (cb.count <= 1 && static_cast<size_t>(cb.count) < results.size()) {
    asked.found = cb.count ? results[0] : nullptr;
    NoteAnswer(asked);
  }
  return cb.count;
}

bool PhysicsWorld::MovingBodyNear(Vector2 lower, Vector2 upper, LayerMask mask, QueryTriggerInteraction triggers) {
  if (!Usable(lower) || !Usable(upper)) return false;
  SyncFor(mask);
  struct First : b2QueryCallback {
    const PhysicsWorld* world;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
      // The first match ends the search, so found still holds true when the query returns.
      found = f->GetBody()->GetType() == b2_dynamicBody && world->Accepts(*f, mask, triggers);
      return !found;
    }
  } cb;
  cb.world = this;
  cb.mask = mask;
  cb.triggers = triggers;
  b2AABB box;
  box.lowerBound = ToB2(lower);
  box.upperBound = ToB2(upper);
  world_->QueryAABB(&cb, box);
  return cb.found;
}

float Physics::maxStepTranslation() { return b2_maxTranslation; }

void PhysicsWorld::NoteAnswer(const OverlapAnswer& a) {
  constexpr float kMargin = 1e-3f;
  // The slot after the one last written is reused, whatever it holds.
  OverlapAnswer& kept = overlapAnswers_[nextOverlapAnswer_];
  kept = a;
  // The kept box is slightly wider than the circle, so a shape just at its edge still counts as
  // reaching it: centre 5 and radius 3 span 1.999 to 8.001.
  kept.lower = a.centre - Vector2{a.radius + kMargin, a.radius + kMargin};
  kept.upper = a.centre + Vector2{a.radius + kMargin, a.radius + kMargin};
  nextOverlapAnswer_ = (nextOverlapAnswer_ + 1) % overlapAnswers_.size();
  // Rebuilt from all slots, since the answer just overwritten may have been the last one on some
  // layer.
  answeredLayers_ = 0;
  for (const OverlapAnswer& k : overlapAnswers_) answeredLayers_ |= k.layers;
}

// Drops the kept answers on the given layers that name this collider or whose box it reaches.
// Answers naming nothing or another collider need the box test too, as this one might now belong
// in them.
void PhysicsWorld::ForgetAnswersOn(const Collider& c, uint32_t layers) {
  // The box around the collider's shapes in the broad phase: an answer's box
  // that misses it misses each of them, and most answers lie far away.
  b2AABB around;
  bool inBroadPhase = false;
  for (const b2Fixture* f : c.fixtures_) {
    if (!f->GetBody()->IsEnabled()) continue;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      // A b2AABB starts uninitialised, so the first box is assigned and only later ones are
      // combined.
      if (inBroadPhase) around.Combine(f->GetAABB(child));
      else around = f->GetAABB(child);
      inBroadPhase = true;
    }
  }
  answeredLayers_ = 0;
  for (OverlapAnswer& a : overlapAnswers_) {
    if ((a.layers & layers) != 0) {
      // Tested apart from the boxes, so an answer naming the collider goes even when it has moved
      // away or left the broad phase.
      bool reaches = a.found == &c;
      b2AABB box;
      box.lowerBound = ToB2(a.lower);
      box.upperBound = ToB2(a.upper);
      bool near = inBroadPhase && b2TestOverlap(box, around);
      for (size_t i = 0; i < c.fixtures_.size() && !reaches && near; ++i) {
        const b2Fixture* f = c.fixtures_[i];
        if (!f->GetBody()->IsEnabled()) continue;  // out of the broad phase: no query finds it
        for (int32 child = 0; child < f->GetShape()->GetChildCount() && !reaches; ++child) {
          reaches = b2TestOverlap(box, f->GetAABB(child));
        }
      }
      // Zero layers blank the slot: no later lookup matches it, and it adds nothing to
      // answeredLayers_.
      if (reaches) a.layers = 0;
    }
    answeredLayers_ |= a.layers;
  }
}

}  // namespace engine
