#pragma once
// PhysicsWorld: the runtime's Box2D world (rt.GetSystem<PhysicsWorld>()). Each
// fixed step it brings bodies and shapes up to date with the objects, puts
// into Box2D's world the joints it could solve (and takes out the rest), steps,
// writes poses back to the transforms, breaks overloaded joints and then calls
// the contact hooks, never from inside Box2D. Most code uses the Physics facade.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"

class b2Fixture;
class b2World;

namespace engine {

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  void OnObjectDestroyed(GameObject& go) override;

  // Brings bodies and shapes up to date with objects moved or changed since
  // the last step. Body calls do this themselves; queries call SyncFor.
  void SyncTransforms();
  // What a query on these layers needs of a sync: the colliders it can see
  // (on them now, or filtered as on them), their bodies and those bodies'
  // shapes, brought fully up to date; of the rest only what reaches Box2D's
  // broad phase (body moves, types, enablement). The rest waits for the next
  // full sync, which still finds it.
  void SyncFor(LayerMask mask);

  Vector2 gravity() const;
  void SetGravity(Vector2 g);
  bool queriesHitTriggers = true;
  int velocityIterations = 8;
  int positionIterations = 3;

  // Collision matrix between layers; by default every layer meets every layer.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const { return (collides_[a] >> b) & 1u; }
  LayerMask LayersMeeting(int layer) const { return static_cast<LayerMask>(collides_[layer]); }  // a mask
  // Keeps two colliders apart whatever their layers (or lets them meet
  // again); a touching pair gets its exit calls. Both must be enabled and
  // active; the rule ends when either is disabled or destroyed.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Queries (see physics.h); they allocate nothing.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
               QueryTriggerInteraction triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                  QueryTriggerInteraction triggers);
  int OverlapSphere(Vector3 centre, float radius, std::span<Collider*> results, LayerMask mask,
                    QueryTriggerInteraction triggers);
  bool MovingBodyNear(Vector2 lower, Vector2 upper, LayerMask mask, QueryTriggerInteraction triggers);

  b2World& box2d() { return *world_; }
  // How many times a collider's shapes were made, its first build included.
  uint64_t shapeBuilds() const { return shapeBuilds_; }
  Runtime& runtime() { return rt_; }

  // Used by the physics components.
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Joint& j);
  void Unregister(Joint& j);
  b2Body* PrepareBody(Rigidbody& rb);
  void CatchUp(b2Body* b);  // an out-of-world body brought to its transform before it is read
  // posesMayDiffer false: no transform moved since the last sync, only fields are looked at;
  // fieldsMayDiffer false: no watched field changed since they were all found built.
  void PrepareCollider(Collider& c, bool posesMayDiffer = true, bool fieldsMayDiffer = true);
  void BreakJoint(Joint& j, float force);
  b2Body* groundBody() { return ground_; }

 private:
  struct Listeners;
  // A touching pair of colliders; while collecting, a touching pair of their
  // shapes (raw_), several of which make one pair of colliders (pairs_).
  struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    uint32_t first;   // pairs_: its shape pairs in raw_; raw_: a solid one's touch in touches_
    uint32_t count;   // pairs_: how many shape pairs; raw_: 1 for a solid one, 0 for a sensor's
    uint32_t seq;     // place in Box2D's contact list, while collecting
  };
  // A solid shape pair's manifold and poses as the step left them: its contact
  // points are worked out from them only when a hook is to get them.
  struct Touch;
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    Pair pair;
  };

  // Whether a collider's fields, layer and pose are those its shapes were last
  // built or moved for (PrepareCollider would find nothing to do); the pose is
  // not looked at when no transform moved since the last sync, the fields not
  // when none changed since they were all found built.
  bool ShapesCurrent(const Collider& c, bool posesMayDiffer, bool fieldsMayDiffer) const {
    return PoseCurrent(c, posesMayDiffer) && !refilter_ && c.gameObject().layer() == c.builtLayer_ &&
           (!fieldsMayDiffer || FieldsBuilt(c));
  }
  // The same where every shape is known to be on the layer it was filtered
  // for, with its fields built: only a move or a first build can be due.
  static bool PoseCurrent(const Collider& c, bool posesMayDiffer) {
    return !c.dirty_ && (!posesMayDiffer || c.transform().poseVersion() == c.seenPose_);
  }
  static bool FieldsBuilt(const Collider& c) { return c.surface() == c.builtSurface_ && !c.ShapeChanged(); }
  // Whether a body's settings or a shape's fields may differ from what the
  // bodies were given and the shapes built from: some watched field changed
  // since the last sync that found them all so.
  bool FieldsMayDiffer() const { return !fieldsSettled_ || WatchedFieldChanges() != settledFields_; }
  void MassChanged(Rigidbody& rb) {
    rb.massDirty_ = true;
    massesDirty_ = true;
  }
  void FinishSync();
  void EnsureBody(Rigidbody& rb);
  static bool SettingsApplied(const Rigidbody& rb);  // the fields match what the body was given
  void ApplySettings(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb);
  void SyncPose(Rigidbody& rb);
  void WriteBack(Rigidbody& rb);
  void BuildShapes(Collider& c);
  void DestroyShapes(Collider& c);
  ShapeFrame FrameOf(Collider& c);
  Rigidbody* HostOf(Collider& c) const;
  void BuildJoint(Joint& j);
  void GroupJoints();
  void PlaceJoints();
  void Teleport(b2Body& b, Vector2 position, float angle);  // radians
  void CollectContacts();
  // The contact points of a pair of colliders into points_, from a toward b.
  void MakePoints(const Pair& pair);
  void DispatchContacts();
  void Deliver(const Event& e);
  template <class F>
  // absent: the hook's Component::noHooks_ bit.
  void SendTo(GameObject& go, uint16_t absent, const char* hook, F&& call);
  // Whether some component on the object may have the hook (a Component::noHooks_ bit).
  static bool Hears(const GameObject* go, uint16_t absent);
  void DropPairs(const Collider& c);
  void DropIgnoredPairs(Collider& c);
  // What SyncFor brings up to date for one mask, in sync order; it holds while
  // no body or collider comes, goes or changes body and no object changes layer.
  struct QueryView {
    LayerMask mask = 0;
    uint64_t members = 0;     // membership_ when gathered
    uint64_t layers = 0;      // the runtime's layerChanges() when gathered
    uint64_t poses = 0;       // the runtime's poseChanges() when it was last synced whole
    bool everything = false;  // it is the whole world: a full sync does the same
    std::vector<Collider*> colliders;  // its bodies carry its bit in inViews_
  };
  uint8_t ViewBit(const QueryView& v) const { return static_cast<uint8_t>(1u << (&v - views_.data())); }
  QueryView& ViewFor(LayerMask mask);
  void Gather(QueryView& v, LayerMask mask);
  void KeepViewRoom();  // views grow with the world, so gathering one allocates nothing
  bool Accepts(const b2Fixture& f, LayerMask mask, QueryTriggerInteraction triggers) const;
  bool HitsTriggers(QueryTriggerInteraction triggers) const;  // whether a query sees trigger colliders

  // The last answers of OverlapSphere that found at most one collider (so no
  // order among several, and no full buffer, is remembered). An answer stands
  // while no shape on its layers comes into its box and the collider it found
  // does not change: an enemy's ground probe, asked in place every frame, is
  // answered without Box2D while the floor stays as it is.
  struct OverlapAnswer {
    Vector2 centre;
    float radius = 0;
    uint32_t layers = 0;  // the query's mask; 0: an empty slot
    bool triggers = false;
    Collider* found = nullptr;
    Vector2 lower, upper;  // its box, a little wider than the sphere: a shape's box holds its skin
  };
  // Call once a collider's shapes were made, moved or refiltered or its body
  // switched on or off, and before its shapes go: forgets the answers that
  // may have changed.
  void ForgetAnswersOf(const Collider& c) {
    uint32_t layers = (1u << c.builtLayer_) | (1u << c.gameObject().layer());
    if ((layers & answeredLayers_) != 0) ForgetAnswersOn(c, layers);
  }
  void ForgetAnswersOn(const Collider& c, uint32_t layers);
  void ForgetAnswersOf(const Rigidbody& rb) {
    for (const Collider* c : rb.colliders_) ForgetAnswersOf(*c);
  }
  void NoteAnswer(const OverlapAnswer& a);
  std::array<OverlapAnswer, 8> overlapAnswers_{};
  size_t nextOverlapAnswer_ = 0;
  uint32_t answeredLayers_ = 0;  // what the kept answers look at
  static void FillHit(RaycastHit& hit, Collider& c, Vector2 point, Vector2 normal, float distance, float z);

  Runtime& rt_;
  std::unique_ptr<Listeners> listeners_;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::array<uint32_t, 32> collides_;
  std::vector<std::pair<Collider*, Collider*>> ignoredPairs_;  // IgnoreCollision's, few
  bool refilter_ = false;

  std::vector<Rigidbody*> bodies_;     // sorted by tree depth when bodiesSorted_
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  bool bodiesSorted_ = true;
  bool needsSync_ = true;              // something registered since the last sync
  bool massesDirty_ = false;           // some body's massDirty_ may be set
  bool jointsPending_ = false;         // some joint may be waiting to be made
  bool jointGroupsStale_ = false;      // a joint was made or unmade since GroupJoints
  std::vector<uint8_t> groupActs_;     // by Joint::group_, scratch of PlaceJoints
  bool newContacts_ = false;           // Box2D looks for new contacts at the next step's start
  uint64_t syncedPoses_ = 0;           // the runtime's poseChanges() at the last full sync
  uint64_t syncedLayers_ = 0;          // the runtime's layerChanges() at the last sync
  uint64_t settledFields_ = 0;         // WatchedFieldChanges() when a full sync last looked at every field
  bool fieldsSettled_ = false;         // and found each as applied and built
  uint64_t bodyPoses_ = 0;             // poseChanges() when every body last read its pose
  uint64_t membership_ = 1;            // bumped when a body or collider comes, goes or changes body
  std::array<QueryView, 4> views_;     // the masks queried lately (at most 8: a bit each)
  size_t nextView_ = 0;
  uint64_t shapeBuilds_ = 0;
  uint32_t nextColliderId_ = 1;

  std::vector<Pair> pairs_, previous_, raw_;
  std::vector<Touch> touches_;
  std::vector<ContactPoint> points_, deliverPoints_;  // the points of the pair being delivered
  std::vector<Event> events_;
  std::vector<Component*> receivers_;
  std::vector<std::pair<Joint*, float>> broken_;
  bool dispatching_ = false;
};

}  // namespace engine
