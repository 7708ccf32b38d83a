#include "physics_fixture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace physics_test;

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RaySkipsIgnoreRaycastLayerAndSeesTriggersWhenAsked) {
  Box("skipped", {5, 0}, {1, 4}, kIgnoreRaycastLayer);
  Box("zone", {8, 0}, {1, 4}).GetComponent<BoxCollider>()->isTrigger = true;
  GameObject& wall = Box("wall", {10, 0}, {1, 4});
  struct Case {
    LayerMask mask;
    QueryTriggerInteraction triggers;
    bool globalTriggers;
    const char* expect;
    float distance;
  } cases[] = {
      {kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "wall", 9.5f},
      {kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "zone", 7.5f},
      {kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "zone", 7.5f},
      {kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "wall", 9.5f},
      {kAllLayers, QueryTriggerInteraction::Ignore, true, "skipped", 4.5f},  // named in the mask: hit
      {1 << 5, QueryTriggerInteraction::Collide, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect ? c.expect : "nothing");
    Physics::SetQueriesHitTriggers(c.globalTriggers);
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 3}, {1, 0, 0}, hit, 100, c.mask, c.triggers);
    ASSERT_EQ(got, c.expect != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4);
    EXPECT_EQ(hit.point.z, 3);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_EQ(hit.transform.get(), &hit.collider->transform());
  }
  // Too short, and the default arguments skip layer 2.
  EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, 4.0f));
  RaycastHit hit;
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "wall");
  // A ray starting inside a collider does not see it; a destroyed target reads as empty.
  EXPECT_FALSE(Physics::Raycast({10, 0}, {1, 0}, 5.0f));
  rt.Destroy(wall);
  rt.Frame(0.02f);
  EXPECT_FALSE(hit.collider);
  EXPECT_FALSE(hit.transform);
}

TEST_F(PhysicsQueries, HitOnBodyPartNamesTheBodyTransform) {
  GameObject& enemy = rt.CreateObject("enemy");
  enemy.transform().SetLocalPosition({6, 0});
  Body(enemy, false);
  GameObject& arm = Box("arm", {0, 0}, {1, 1});
  arm.transform().SetParent(&enemy.transform(), false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &arm);
  EXPECT_EQ(hit.transform.get(), &enemy.transform());
  EXPECT_EQ(hit.rigidbody.get(), enemy.GetComponent<Rigidbody>().get());
}

TEST_F(PhysicsQueries, SphereCastStopsAtItsDistanceAndReturnsTheNearer) {
  Ball("far", {7, 0}, 0.5f);
  Ball("near", {4, 0.8f}, 0.5f);  // off the centre line, within the cast's radius
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0}, 0.5f, {1, 0}, hit, 100));
  EXPECT_EQ(hit.collider->gameObject().name, "near");
  float expected = 4 - std::sqrt(1.0f - 0.8f * 0.8f);  // centres one radius sum apart
  EXPECT_NEAR(hit.distance, expected, 0.02f);  // Box2D stops a hair inside
  EXPECT_LT(hit.normal.x, 0);
  EXPECT_NEAR((hit.point - Vector3(4, 0.8f)).magnitude(), 0.5f, 0.02f);
  EXPECT_FALSE(Physics::SphereCast({0, 0}, 0.5f, {1, 0}, hit, expected - 0.1f));
  // A thin ray misses the near ball, which a sphere catches.
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "far");
  // Starting inside the far ball: it is not hit, nothing is beyond.
  EXPECT_FALSE(Physics::SphereCast({7, 0}, 0.2f, {1, 0}, hit, 100));
  // Box walls, with polygon skin.
  Box("wall", {0, -5}, {10, 1});
  ASSERT_TRUE(Physics::SphereCast({0, 0}, 0.3f, {0, -1}, hit, 100));
  EXPECT_NEAR(hit.distance, 4.5f - 0.3f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4);
}

TEST_F(PhysicsQueries, OverlapFillsTheBufferAndDropsTheSurplus) {
  for (int i = 0; i < 8; ++i) Ball("ball " + std::to_string(i), {std::cos(i * 0.7f), std::sin(i * 0.7f)}, 0.3f);
  Ball("zone", {0, 0}, 2).GetComponent<CircleCollider>()->isTrigger = true;
  Ball("other layer", {0.5f, 0}, 0.2f, 9);
  Ball("outside", {5, 0}, 0.5f);
  GameObject& pill = rt.CreateObject("pill");
  pill.transform().SetLocalPosition({0, -1.5f});
  pill.AddComponent<CapsuleCollider>().direction = 0;  // three pieces, one collider

  std::array<Collider*, 16> all{};
  int n = Physics::OverlapSphereNonAlloc({0, 0}, 1.5f, all, ~(1 << 9), QueryTriggerInteraction::Ignore);
  EXPECT_EQ(n, 9);  // eight balls and the pill
  EXPECT_EQ(std::count(all.begin(), all.begin() + n, pill.GetComponent<Collider>().get()), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0}, 1.5f, all), 11);  // with the trigger and layer 9

  std::array<Collider*, 6> buffer{};
  int m = Physics::OverlapSphereNonAlloc({0, 0}, 1.5f, std::span(buffer).first(5), kAllLayers, QueryTriggerInteraction::Ignore);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(buffer[5], nullptr);
  std::sort(buffer.begin(), buffer.begin() + 5);
  EXPECT_EQ(std::unique(buffer.begin(), buffer.begin() + 5), buffer.begin() + 5);
  EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 5, nullptr), 0);
}

TEST_F(PhysicsQueries, QueriesSeeObjectsMovedSinceTheLastStep) {
  GameObject& crate = Box("crate", {3, 0}, {1, 1});
  Body(crate, false);
  Steps(1);
  crate.transform().SetLocalPosition({0, 6});
  crate.GetComponent<BoxCollider>()->size = {2, 2, 1};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0}, {0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5, 1e-4);
  EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}));
}

// Queries between steps see what moved above a collider (a parent two levels
// up, a re-parenting) and a part moved within its body, whatever was read before.
TEST_F(PhysicsQueries, QueriesSeeMovesThroughTheObjectTree) {
  GameObject& root = rt.CreateObject("root");
  GameObject& mid = rt.CreateObject("mid", &root.transform());
  GameObject& wall = Box("wall", {3, 0}, {1, 1});
  wall.transform().SetParent(&mid.transform(), false);
  GameObject& crate = Box("crate", {0, 3}, {1, 1});
  crate.transform().SetParent(&mid.transform(), false);
  Rigidbody& body = Body(crate, false);
  GameObject& lid = Box("lid", {2, 0}, {0.5f, 0.5f});
  lid.transform().SetParent(&crate.transform(), false);
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
  EXPECT_NEAR(hit.distance, 2.5, 1e-4);

  root.transform().SetLocalPosition({0, 10});
  EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, hit));
  ASSERT_TRUE(Physics::Raycast({0, 10}, {1, 0}, hit));
  EXPECT_NEAR(hit.distance, 2.5, 1e-4);
  EXPECT_NEAR(body.position().y, 13, 1e-4);
  ASSERT_TRUE(Physics::Raycast({2, 10}, {0, 1}, hit));  // the lid, at (2, 13) with the crate
  EXPECT_NEAR(hit.distance, 2.75, 1e-4);
  EXPECT_EQ(hit.collider.get(), lid.GetComponent<Collider>().get());

  lid.transform().SetLocalPosition({-2, 0});  // within the body: its shape moves
  ASSERT_TRUE(Physics::Raycast({-2, 10}, {0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), lid.GetComponent<Collider>().get());
  EXPECT_FALSE(Physics::Raycast({2, 10}, {0, 1}, hit, 5));

  wall.transform().SetParent(nullptr, false);  // out of the moved tree: back at (3, 0)
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
  EXPECT_NEAR(hit.distance, 2.5, 1e-4);
  wall.GetComponent<BoxCollider>()->size = {3, 1, 1};  // and a field, with no step between
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit));
  EXPECT_NEAR(hit.distance, 1.5, 1e-4);
}

TEST_F(PhysicsQueries, MovingBodyNearSeesOnlySimulatedDynamicBodiesOfTheMask) {
  Box("wall", {0, 0}, {1, 1});
  Body(Box("carried", {0, 3}, {1, 1}), false).isKinematic = true;
  Rigidbody& crate = Body(Box("crate", {6, 0}, {1, 1}, 4), false);
  Rigidbody& ball = Body(Ball("ball", {20, 0}, 0.5f), false);
  ball.simulated = false;
  auto near = [](Vector2 lo, Vector2 hi, LayerMask mask) {
    return Physics::MovingBodyNear(lo, hi, mask, QueryTriggerInteraction::Collide);
  };
  EXPECT_FALSE(near({-2, -2}, {2, 4}, kAllLayers)) << "a static and a kinematic body push nothing";
  EXPECT_TRUE(near({-2, -2}, {5.6f, 2}, kAllLayers)) << "a dynamic body in the box";
  EXPECT_FALSE(near({-2, -2}, {5.6f, 2}, ~(1 << 4))) << "its layer is not asked for";
  EXPECT_FALSE(near({18, -2}, {22, 2}, kAllLayers)) << "out of the simulation";
  ball.simulated = true;
  EXPECT_TRUE(near({18, -2}, {22, 2}, kAllLayers)) << "back in it, seen at once";
  crate.transform().SetPosition({40, 0, 0});
  EXPECT_FALSE(near({-2, -2}, {5.6f, 2}, kAllLayers)) << "moved away since the last step";
}

// A query on some layers brings what it sees up to date (a body's move and
// settings, a shape's fields, a layer changed either way); the step after it
// still finds what it left on the other layers.
TEST_F(PhysicsQueries, MaskedQueriesSeeTheirLayersAndTheStepSeesTheRest) {
  constexpr int kSeen = 8, kOther = 9;
  constexpr LayerMask kMask = 1 << kSeen;
  GameObject& near = Box("near", {3, 0}, {1, 1}, kSeen);
  Rigidbody& nearBody = Body(near, false);
  nearBody.isKinematic = true;
  GameObject& wall = Box("wall", {10, 0}, {1, 4}, kOther);
  GameObject& ball = Ball("ball", {0, 12}, 0.5f, kOther);
  Body(ball, false);
  auto& log = ball.AddComponent<ContactLog>();
  GameObject& pusher = Box("pusher", {0, 20}, {1, 1}, kOther);
  Body(pusher, false).isKinematic = true;
  GameObject& shelf = Box("shelf", {0, -20}, {1, 1}, kOther);
  Steps(1);
  RaycastHit hit;

  near.transform().SetLocalPosition({5, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  EXPECT_NEAR(hit.distance, 4.5, 1e-4);
  near.GetComponent<BoxCollider>()->size = {3, 1, 1};
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  EXPECT_NEAR(hit.distance, 3.5, 1e-4);
  nearBody.simulated = false;
  EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  nearBody.simulated = true;

  pusher.transform().SetLocalPosition({0, 12.6f});  // onto the ball, a body and a bare shape
  shelf.transform().SetLocalPosition({0, 11.4f});
  wall.GetComponent<BoxCollider>()->size = {5, 4, 1};
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  EXPECT_EQ(hit.collider.get(), near.GetComponent<Collider>().get());
  Steps(1);
  EXPECT_EQ(log.Count("CollisionEnter:pusher"), 1);
  EXPECT_EQ(log.Count("CollisionEnter:shelf"), 1);

  near.SetLayer(kOther);  // out of the mask: not returned
  EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  std::array<Collider*, 4> found{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({5, 0}, 1, found, kMask), 0);
  wall.SetLayer(kSeen);  // into it: returned, as it is now
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  EXPECT_EQ(hit.collider.get(), wall.GetComponent<Collider>().get());
  EXPECT_NEAR(hit.distance, 7.5, 1e-4);
  GameObject& post = Box("post", {2, 0}, {1, 1}, kSeen);  // new since the last step
  ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, hit, 100, kMask));
  EXPECT_EQ(hit.collider.get(), post.GetComponent<Collider>().get());
}

// A probe asked again in place is answered from what it found last, until a
// shape on its layers comes into its box or the one it found changes. Each
// case, on its own stretch of floor, changes the world between two asks.
TEST_F(PhysicsQueries, AProbeAskedAgainSeesEveryChangeOnItsLayers) {
  constexpr int kProbed = 8, kOther = 9;
  constexpr LayerMask kMask = 1 << kProbed;
  struct Scene {
    GameObject& floor;
    GameObject& crate;  // a dynamic body beside the probe, held up
    GameObject& ghost;  // a kinematic body on another layer
  };
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    Names expect;  // what the second ask finds
  } cases[] = {
      {"nothing changed", [](Scene&) {}, {"floor"}},
      {"another layer's body moved in", [](Scene& s) { s.ghost.transform().Translate({3, -1.7f, 0}); }, {"floor"}},
      {"the floor moved away", [](Scene& s) { s.floor.transform().Translate({0, -5, 0}); }, {}},
      {"the floor switched off", [](Scene& s) { s.floor.GetComponent<BoxCollider>()->SetEnabled(false); }, {}},
      {"the floor left the layer", [](Scene& s) { s.floor.SetLayer(kOther); }, {}},
      {"the floor's shape moved off", [](Scene& s) { s.floor.GetComponent<BoxCollider>()->center = {0, -5}; }, {}},
      {"the crate fell in during steps", [this](Scene& s) {
         s.crate.transform().Translate({-3, -1.4f, 0});
         Steps(1);
         s.crate.GetComponent<Rigidbody>()->useGravity = true;
         Steps(30);
       }, {"crate", "floor"}},
      {"the ghost came onto the layer", [](Scene& s) {
         s.ghost.transform().Translate({3, -1.7f, 0});
         s.ghost.SetLayer(kProbed);
       }, {"floor", "ghost"}},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 30;
    Scene s{Box("floor", {x, -0.5f}, {10, 1}, kProbed), Box("crate", {x + 3, 2}, {0.5f, 0.5f}, kProbed),
            Box("ghost", {x - 3, 2}, {0.5f, 0.5f}, kOther)};
    Body(s.crate, false);
    Body(s.ghost, false).isKinematic = true;
    Steps(1);
    std::array<Collider*, 4> found{};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({x, 0.05f}, 0.25f, found, kMask), 1);
    EXPECT_EQ(found[0]->gameObject().name, "floor");
    c.change(s);
    int n = Physics::OverlapSphereNonAlloc({x, 0.05f}, 0.25f, found, kMask);
    Names names;
    for (int i = 0; i < n; ++i) names.push_back(found[static_cast<size_t>(i)]->gameObject().name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expect);
  }
}

// A query that does not see a moved kinematic body leaves its move to the
// step; a later query that sees it, and the step, find it where it was put.
TEST_F(PhysicsQueries, KinematicBodyMovedUnseenIsWherePutForTheNextQueryAndStep) {
  constexpr int kPaddleLayer = 8;
  GameObject& paddle = Box("paddle", {0, 0}, {0.2f, 1}, kPaddleLayer);
  Body(paddle, false).isKinematic = true;
  GameObject& ball = Ball("ball", {3, 2}, 0.25f);
  Body(ball);
  Box("elsewhere", {-20, 0}, {1, 1});
  Steps(1);
  for (float x : {3.0f, 3.1f}) {  // a jump, then a small move inside its broad-phase box
    paddle.transform().SetPosition({x, 0, 0});
    EXPECT_FALSE(Physics::Raycast({-30, 0}, {1, 0}, 5.0f, 1 << 0)) << "a query of another layer";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-1, 0}, {1, 0}, hit, 10, 1 << kPaddleLayer)) << x;
    EXPECT_NEAR(hit.point.x, x - 0.1f, 1e-4) << x;
  }
  Steps(1);
  EXPECT_EQ(paddle.GetComponent<Rigidbody>()->position().x, 3.1f);
  Steps(40);
  EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.05f) << "it rests on the paddle";
}

namespace {
std::vector<Vector2> Square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }
}  // namespace

// A query asked twice with nothing moved between sees a field set between the
// two, and so does the step after. Each case, on its own stretch, has a
// kinematic target 4.5 m along a ray on the asked layer.
TEST_F(PhysicsQueries, AQueryAskedAgainSeesEveryFieldSetSinceTheFirst) {
  constexpr int kAsked = 8, kOther = 9;
  constexpr LayerMask kMask = 1 << kAsked;
  PhysicsWorld& world = rt.GetSystem<PhysicsWorld>();
  auto box = [](GameObject& t) { t.AddComponent<BoxCollider>(); };
  struct Case {
    const char* name;
    std::function<void(GameObject&)> shape;
    std::function<void(GameObject&)> change;
    float distance;      // the ray's after the change; 0: it misses
    bool moving = false;  // whether MovingBodyNear finds the target
  } cases[] = {
      {"nothing set", box, [](GameObject&) {}, 4.5f},
      {"a box's size", box, [](GameObject& t) { t.GetComponent<BoxCollider>()->size = {3, 1, 1}; }, 3.5f},
      {"a box's centre", box, [](GameObject& t) { t.GetComponent<BoxCollider>()->center = {-1, 0, 0}; }, 3.5f},
      {"made a trigger", box, [](GameObject& t) { t.GetComponent<BoxCollider>()->isTrigger = true; }, 0},
      {"out of the simulation", box, [](GameObject& t) { t.GetComponent<Rigidbody>()->simulated = false; }, 0},
      {"made dynamic", box, [](GameObject& t) { t.GetComponent<Rigidbody>()->isKinematic = false; }, 4.5f, true},
      {"a circle's radius", [](GameObject& t) { t.AddComponent<CircleCollider>().radius = 0.5f; },
       [](GameObject& t) { t.GetComponent<CircleCollider>()->radius = 1.5f; }, 3.5f},
      {"a capsule turned along x",
       [](GameObject& t) {
         auto& c = t.AddComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 3;
       },
       [](GameObject& t) { t.GetComponent<CapsuleCollider>()->direction = 0; }, 3.5f},
      {"a polygon's points", [](GameObject& t) { t.AddComponent<PolygonCollider>().SetOutline(Square(0.5f)); },
       [](GameObject& t) { t.GetComponent<PolygonCollider>()->points = Square(1.5f); }, 3.5f},
  };
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    y += 10;
    GameObject& target = rt.CreateObject("target");
    target.transform().SetLocalPosition({5, y, 0});
    target.SetLayer(kAsked);
    c.shape(target);
    Body(target, false).isKinematic = true;
    Box("elsewhere", {-5, y}, {1, 1}, kOther);  // so the asked layer is not the whole world
    Steps(2);  // the second finds every field as the first left it
    RaycastHit hit;
    auto ray = [&] {
      return world.Raycast({0, y, 0}, {1, 0, 0}, hit, 100, kMask, QueryTriggerInteraction::Ignore) ? hit.distance : 0;
    };
    auto moving = [&] { return world.MovingBodyNear({0, y - 1}, {10, y + 1}, kMask, QueryTriggerInteraction::Ignore); };
    ASSERT_NEAR(ray(), 4.5f, 1e-4);
    ASSERT_FALSE(moving());
    c.change(target);
    EXPECT_NEAR(ray(), c.distance, 1e-4);
    EXPECT_EQ(moving(), c.moving);
    Steps(1);
    EXPECT_NEAR(ray(), c.distance, 1e-4) << "after a step";
  }
}
