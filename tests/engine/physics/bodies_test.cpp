/*
 * Checks rigid bodies, joints and collider shapes through the public components, from a single
 * force up to whole trees declared in JSON. Tests build objects with the fixture's helpers, set
 * fields or apply forces, advance the world with Steps, and then compare positions, velocities and
 * joint state with values worked out by hand. The expected numbers rest on a step of 0.02 s, so a
 * different step length would shift both the velocities and the falling distances. Some results,
 * such as explosion velocities and collider bounds, are read before any step has run.
 */
#include "physics_fixture.h"

#include "engine/component_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/object_tree.h"

using namespace physics_test;

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsDocumented) {
  // Mass 2 tells the modes apart: Force gives 4 / 2 * 0.02 = 0.04, Acceleration ignores mass and
  // gives 0.08, Impulse ignores time and gives 2, VelocityChange ignores both and gives 4. With
  // mass 1, Force and Acceleration would give the same result.
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, mass 2, push 4
  } cases[] = {{ForceMode::Force, 4 / 2.0f * 0.02f},
               {ForceMode::Acceleration, 4 * 0.02f},
               {ForceMode::Impulse, 4 / 2.0f},
               {ForceMode::VelocityChange, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.mode));
    GameObject& go = Box("box", {0, 0}, {1, 1});
    auto& rb = Body(go, false);
    rb.mass = 2;
    rb.AddForce({4, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4);
    // Each case puts its box at the origin, so the old one is destroyed and a step run before the
    // next is made.
    rt.Destroy(go);
    Steps(1);
  }
}

TEST_F(PhysicsBodies, ExplosionPushesPiecesAwayWithFallOffAndUpwardModifier) {
  auto piece = [&](const char* name, Vector3 at) -> Rigidbody& {
    auto& rb = Body(Box(name, at, {0.2f, 0.2f}), false);
    return rb;
  };
  Rigidbody& left = piece("left", {-1, 0});
  Rigidbody& right = piece("right", {1, 0});
  Rigidbody& top = piece("top", {0, 2});
  Rigidbody& far = piece("far", {3, 0});
  // The push falls off linearly to zero at radius 2.5: at distance 1 it is 10 * (1 - 0.4) = 6, at
  // distance 2 it is 10 * (1 - 0.8) = 2, and the piece at distance 3 gets nothing.
  for (Rigidbody* rb : {&left, &right, &top, &far}) rb->AddExplosionForce(10, {0, 0}, 2.5f, 0, ForceMode::Impulse);
  EXPECT_NEAR(left.velocity().x, -10 * (1 - 1 / 2.5f), 1e-4);
  EXPECT_NEAR(left.velocity().y, 0, 1e-5);
  EXPECT_NEAR(right.velocity().x, 6, 1e-4);
  EXPECT_NEAR(top.velocity().y, 10 * (1 - 2 / 2.5f), 1e-4);
  EXPECT_EQ(far.velocity(), Vector3());  // outside the radius

  Rigidbody& lifted = piece("lifted", {1, 0});
  lifted.AddExplosionForce(10, {0, 0}, 2.5f, 1, ForceMode::VelocityChange);
  Vector3 v = lifted.velocity();
  EXPECT_GT(v.x, 0);
  EXPECT_NEAR(v.y, v.x, 1e-4);  // centre seen one unit lower: 45 degrees up
  // The upward modifier changes the direction but not the strength. Fall-off still uses the true
  // distance 1, giving 6; measured from the lowered centre the distance would be about 1.41 and
  // the result about 4.3.
  EXPECT_NEAR(v.magnitude(), 6, 1e-4);
  Steps(5);
  EXPECT_GT(lifted.transform().position().y, 0);
}

TEST_F(PhysicsBodies, FixedJointHoldsUntilReleasedOrBroken) {
  GameObject& piece = Box("piece", {0, 5}, {1, 1});
  Body(piece);
  auto& joint = piece.AddComponent<FixedJoint>();  // to the world
  Steps(50);
  EXPECT_TRUE(joint.isJoined());
  EXPECT_NEAR(piece.transform().position().y, 5, 0.01f);
  joint.Release();
  // 25 steps are half a second, in which a free body drops about 1.2 units, enough to pass from 5
  // to below 4.
  Steps(25);
  EXPECT_LT(piece.transform().position().y, 4);
  // A released joint removes its own component from the object; a broken one does the same further
  // down.
  EXPECT_FALSE(piece.GetComponent<FixedJoint>());

  GameObject& heavy = Box("heavy", {5, 5}, {1, 1});
  Body(heavy).mass = 10;
  auto& weak = heavy.AddComponent<FixedJoint>();
  weak.breakForce = 50;  // less than its weight of ~98
  // Stays 0 unless onBreak runs, so the check against 50 covers both the call and the force it
  // passes.
  float reported = 0;
  weak.onBreak = [&](float f) { reported = f; };
  Steps(2);
  EXPECT_GT(reported, 50);
  EXPECT_FALSE(heavy.GetComponent<FixedJoint>());
  Steps(25);
  EXPECT_LT(heavy.transform().position().y, 4);
}

// A joint to a body that is not in the world yet waits for it, however many
// steps pass, and holds once the body is there.
TEST_F(PhysicsBodies, JointWaitsForItsConnectedBody) {
  GameObject& post = Box("post", {0, 0}, {0.2f, 1});
  Rigidbody& postBody = Body(post);
  postBody.isKinematic = true;
  // Disabling the body keeps the component, so the hinge can refer to it while it is out of the
  // world.
  postBody.SetEnabled(false);
  GameObject& lamp = Box("lamp", {0, -1}, {0.5f, 0.5f});
  Body(lamp);
  auto& hinge = lamp.AddComponent<HingeJoint>();
  hinge.connectedBody = post.GetComponent<Rigidbody>();
  Steps(3);
  EXPECT_FALSE(hinge.isJoined());
  postBody.SetEnabled(true);
  Steps(50);
  EXPECT_TRUE(hinge.isJoined());
  // Falling freely for these 50 steps would take the lamp about 5 units down, so staying above
  // -1.5 shows that the hinge carries it.
  EXPECT_GT(lamp.transform().position().y, -1.5f);
}

TEST_F(PhysicsBodies, HingeSwingsAboutItsAnchorWithinLimits) {
  GameObject& upper = Box("upper", {0, 0}, {0.2f, 1});
  Body(upper).isKinematic = true;
  GameObject& lower = Box("lower", {0.5f, -1}, {1, 0.2f});  // sticks out sideways: gravity turns it
  Body(lower);
  auto& hinge = lower.AddComponent<HingeJoint>();
  hinge.connectedBody = upper.GetComponent<Rigidbody>();
  // In the local space of the lower box: its centre is at x 0.5, so the anchor lands at (0, -1) in
  // the world, on the left end of the box.
  hinge.anchor = {-0.5f, 0, 0};
  hinge.useLimits = true;
  hinge.limits = {-30, 30};
  Steps(100);
  // Gravity pulls the right-hand side down, which counts as a negative angle, so the swing comes
  // to rest on the lower limit.
  EXPECT_NEAR(hinge.angle(), -30, 2);
  Vector3 anchorWorld = lower.transform().TransformPoint(hinge.anchor);
  EXPECT_NEAR((anchorWorld - Vector3(0, -1)).magnitude(), 0, 0.02f);
}

TEST_F(PhysicsBodies, ScaleSizesShapesAndPolygonsComeFromOutlines) {
  GameObject& big = Box("big", {0, 0}, {1, 1});
  big.transform().SetLocalScale({2, 3, 1});
  // Extents are half sizes: a 1 by 1 box scaled by 2 and 3 gives 1 and 1.5.
  Bounds b = big.GetComponent<Collider>()->bounds();
  EXPECT_NEAR(b.extents.x, 1, 1e-4);
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-4);

  // A ring of 12 outline points plus some inside: one convex collider of 12 corners.
  std::vector<Vector2> outline;
  for (int i = 0; i < 12; ++i) outline.push_back({2 * std::cos(i * kPi / 6), 2 * std::sin(i * kPi / 6)});
  outline.push_back({0.1f, 0.2f});
  outline.push_back({2, 0});  // repeated
  GameObject& rock = rt.CreateObject("rock");
  rock.transform().SetLocalPosition({10, 0});
  auto& poly = rock.AddComponent<PolygonCollider>();
  poly.SetOutline(outline);
  // 14 points went in; the inner one and the repeated corner are dropped.
  EXPECT_EQ(poly.points.size(), 12u);
  RaycastHit hit;
  for (Vector3 dir : {Vector3(1, 0), Vector3(-1, 0), Vector3(0, 1), Vector3(0, -1)}) {
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0) - dir * 5, dir, hit));
    // The ring has radius 2 with corners on both axes, so a ray starting 5 units from the centre
    // travels 5 - 2 = 3.
    EXPECT_NEAR(hit.distance, 3, 0.01f);
  }
  // Room for four results, so a rock counted more than once would show.
  std::array<Collider*, 4> found{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({10, 0}, 0.5f, found), 1);

  // An outline without area is reported, naming the object, and adds no shape.
  GameObject& flat = rt.CreateObject("flat piece");
  flat.transform().SetLocalPosition({0, 20});
  // Three points on one line, written straight to the field rather than through SetOutline; the
  // error is expected once a step has run.
  flat.AddComponent<PolygonCollider>().points = {{0, 0}, {1, 0}, {2, 0}};
  Steps(1);
  ASSERT_EQ(rt.errors().size(), 1u);
  EXPECT_NE(rt.errors().back().find("'flat piece'"), std::string::npos);
  EXPECT_NE(rt.errors().back().find("no area"), std::string::npos);
  // The ray runs along y = 20 from x -5 to 5, right across the flat points, so a shape left there
  // would be in its way.
  EXPECT_FALSE(Physics::Raycast({-5, 20}, {1, 0}, 10.0f));
}

TEST_F(PhysicsBodies, ContentDeclaresBodiesCollidersAndJoints) {
  auto res = std::make_shared<Resource>();
  res->path = "Tests/Wall piece";
  res->data = Json::parse(R"({
    "name": "wall", "children": [
      { "name": "piece", "position": [0, 3],
        "components": [
          { "type": "Rigidbody", "mass": 2, "constraints": ["FreezePositionZ", "FreezeRotation"],
            "collisionDetectionMode": "Continuous" },
          { "type": "BoxCollider", "size": [1, 0.5], "isTrigger": false },
          { "type": "FixedJoint", "breakForce": 1000 } ] },
      { "name": "hinge", "position": [2, 3],
        "components": [ { "type": "Rigidbody" }, { "type": "CapsuleCollider", "radius": 0.2, "height": 1 },
                        { "type": "HingeJoint", "connectedBody": "piece", "useLimits": true,
                          "limits": { "min": -20, "max": 45 } } ] } ] })");
  Ref<GameObject> wall = Instantiate(res);
  ASSERT_TRUE(wall);
  GameObject& piece = wall->transform().Find("piece")->gameObject();
  auto rb = piece.GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 2);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
  auto hinge = wall->transform().Find("hinge")->gameObject().GetComponent<HingeJoint>();
  // The JSON names the sibling object "piece"; the reference ends up at the Rigidbody on it.
  EXPECT_EQ(hinge->connectedBody.get(), rb.get());
  EXPECT_EQ(hinge->limits.max, 45);
  Steps(10);
  EXPECT_TRUE(piece.GetComponent<FixedJoint>()->isJoined());
  EXPECT_TRUE(hinge->isJoined());
  EXPECT_NEAR(piece.transform().position().y, 3, 0.01f);

  // A copy of the live tree carries the same fields.
  Ref<GameObject> copy = Instantiate(*wall);
  EXPECT_EQ(copy->transform().Find("piece")->gameObject().GetComponent<FixedJoint>()->breakForce, 1000);

  // Spoils one value in a resource that has just loaded well, the constraints of the piece's
  // Rigidbody, so the error can be put down to that name.
  res->data["children"][0]["components"][0]["constraints"] = Json::array({"FreezeSideways"});
  try {
    Instantiate(res);
    FAIL() << "a bad constraint name loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("FreezeSideways"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("constraints"), std::string::npos);
  }
}

// A shape on a child of a tumbling body is built once: its place in the body
// does not change, however the world poses round as the body turns.
TEST_F(PhysicsBodies, ChildShapesOfAMovingBodyAreBuiltOnce) {
  GameObject& cart = Box("cart", {0, 5}, {1, 0.5f});
  Rigidbody& body = Body(cart);
  GameObject& flag = Box("flag", {0.8f, 0.6f}, {0.2f, 0.6f});
  // With false the local position is kept, so (0.8, 0.6) turns from a world position into an
  // offset from the cart.
  flag.transform().SetParent(&cart.transform(), false);
  flag.transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
  Steps(1);
  body.SetAngularVelocity({0, 0, 7});
  PhysicsWorld& world = rt.GetSystem<PhysicsWorld>();
  // Read after the first step, when the cart and the flag have been built once each; this is the
  // baseline for the later comparison.
  uint64_t built = world.shapeBuilds();
  EXPECT_EQ(built, 2u);
  Vector3 start = flag.transform().position();
  Steps(60);
  // Guards the next check: an unchanged build count would prove nothing if the flag had not moved.
  EXPECT_GT(Vector3::Distance(flag.transform().position(), start), 1) << "the cart fell and turned";
  EXPECT_EQ(world.shapeBuilds(), built);
}
