#include "physics_fixture.h"

using namespace physics_test;

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, EnterStayExitInOrderOnBothSides) {
  GameObject& floor = Box("floor", {0, 0}, {10, 1});
  auto& floorLog = floor.AddComponent<ContactLog>();
  GameObject& ball = Ball("ball", {0, 0.9f}, 0.5f);
  Body(ball);
  auto& ballLog = ball.AddComponent<ContactLog>();

  Steps(30);
  ASSERT_FALSE(ballLog.events.empty());
  EXPECT_EQ(ballLog.events.front(), "CollisionEnter:floor");
  EXPECT_EQ(ballLog.Count("CollisionEnter:floor"), 1);
  EXPECT_EQ(ballLog.Count("CollisionStay:floor"), 29);  // once per step after the first
  EXPECT_EQ(floorLog.Count("CollisionEnter:ball"), 1);
  EXPECT_EQ(floorLog.Count("CollisionStay:ball"), 29);
  ASSERT_FALSE(ballLog.enterPoints.empty());
  EXPECT_NEAR(ballLog.enterPoints[0].normal.y, 1, 1e-4);   // away from the floor
  EXPECT_NEAR(floorLog.enterPoints[0].normal.y, -1, 1e-4); // away from the ball
  EXPECT_NEAR(ballLog.enterPoints[0].point.y, 0.5f, 0.05f);

  ball.transform().SetLocalPosition({0, 5});  // lifted by the game
  Steps(3);
  EXPECT_EQ(ballLog.events.back(), "CollisionExit:floor");
  EXPECT_EQ(ballLog.Count("CollisionExit:floor"), 1);
  EXPECT_EQ(floorLog.Count("CollisionExit:ball"), 1);
  EXPECT_EQ(ballLog.Count("CollisionStay:floor"), 29);
}

TEST_F(PhysicsContacts, TriggersAndChildCollidersReachTheBodyObject) {
  GameObject& zone = Box("zone", {0, -2}, {4, 1});
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& hero = rt.CreateObject("hero");
  hero.transform().SetLocalPosition({0, 0});
  Body(hero);
  auto& heroLog = hero.AddComponent<ContactLog>();
  GameObject& foot = Ball("foot", {0, -0.5f}, 0.25f);
  foot.transform().SetParent(&hero.transform(), true);
  auto& footLog = foot.AddComponent<ContactLog>();

  Steps(100);  // falls through the zone and on
  for (ContactLog* log : {&heroLog, &footLog}) {
    EXPECT_EQ(log->Count("TriggerEnter:zone"), 1);
    EXPECT_GE(log->Count("TriggerStay:zone"), 1);
    EXPECT_EQ(log->Count("TriggerExit:zone"), 1);
    EXPECT_EQ(log->events.front(), "TriggerEnter:zone");
    EXPECT_EQ(log->events.back(), "TriggerExit:zone");
  }
  EXPECT_EQ(zoneLog.Count("TriggerEnter:foot"), 1);
  EXPECT_EQ(zoneLog.Count("TriggerExit:foot"), 1);
  EXPECT_LT(hero.transform().position().y, -3);
  EXPECT_NEAR(foot.transform().position().y, hero.transform().position().y - 0.5f, 1e-3);  // one body
}

TEST_F(PhysicsContacts, LayerMatrixKeepsLayersApart) {
  Box("floor", {0, 0}, {10, 1}, 9);
  GameObject& ghost = Ball("ghost", {0, 1}, 0.3f, 8);
  Body(ghost);
  auto& log = ghost.AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Steps(50);
  EXPECT_TRUE(log.events.empty());
  EXPECT_LT(ghost.transform().position().y, -1);
}

// A hook that destroys what it touched, or disables its own collider, leaves no
// dangling pair behind and gets no exit call for it.
TEST_F(PhysicsContacts, DestroyingInsideAHookIsSafe) {
  struct Smasher : ContactLog {
    void OnCollisionEnter(const Collision& c) override {
      ContactLog::OnCollisionEnter(c);
      if (c.gameObject->name == "crate") runtime().Destroy(*c.gameObject);
    }
  };
  Box("floor", {0, -3}, {10, 1});
  struct Ear : Component {
    int* heard = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*heard; }
  };
  int crateHeard = 0;
  Box("crate", {0, 0}, {1, 1}).AddComponent<Ear>().heard = &crateHeard;
  GameObject& hammer = Ball("hammer", {0, 2}, 0.5f);
  Body(hammer);
  auto& log = hammer.AddComponent<Smasher>();
  Steps(90);
  EXPECT_EQ(log.Count("CollisionEnter:crate"), 1);
  EXPECT_EQ(log.Count("CollisionExit:crate"), 0);
  EXPECT_EQ(crateHeard, 1);  // both sides heard the enter
  EXPECT_EQ(log.Count("CollisionEnter:floor"), 1);       // fell on once the crate was gone
  EXPECT_EQ(rt.Find("crate"), nullptr);
}

// The hero in its frozen states: a dynamic body with every axis frozen, moved by
// setting its position, meets an enemy standing asleep on the floor, then a wall.
TEST_F(PhysicsContacts, FrozenBodyMovedByPositionTouchesEnemyAndWall) {
  struct Mover : Component {
    Vector3 target;
    void Update() override { transform().SetLocalPosition(Vector3::MoveTowards(transform().localPosition(), target, 15 * Time::deltaTime())); }
  };
  Box("floor", {0, -0.5f}, {40, 1});
  Box("wall", {12, 3}, {1, 8});
  GameObject& enemy = Box("enemy", {6, 0.5f}, {1, 1});
  Body(enemy);
  GameObject& hero = Ball("hero", {0, 2}, 0.5f);
  auto& rb = Body(hero);
  rb.constraints = RigidbodyConstraints::FreezeAll;
  auto& log = hero.AddComponent<ContactLog>();
  auto& enemyLog = enemy.AddComponent<ContactLog>();
  Steps(100);  // everything settles; the enemy falls asleep
  EXPECT_TRUE(enemy.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_EQ(hero.transform().position(), Vector3(0, 2));  // gravity does not move it

  hero.transform().SetLocalPosition({0, 0.6f});
  hero.AddComponent<Mover>().target = {11.6f, 0.6f};
  Steps(80);
  EXPECT_EQ(log.Count("CollisionEnter:enemy"), 1);
  EXPECT_EQ(enemyLog.Count("CollisionEnter:hero"), 1);
  EXPECT_EQ(log.Count("CollisionEnter:wall"), 1);
  EXPECT_NEAR(hero.transform().position().x, 11.6f, 1e-4);  // where the game put it
  EXPECT_NEAR(hero.transform().position().y, 0.6f, 1e-6);
}

// Contacts reach the components whose classes have the hook, in their order
// on the object, and skip the rest; a listener that a hook of the collider's
// own object adds to the body's object still hears that same contact.
TEST_F(PhysicsContacts, HooksReachOnlyComponentsThatHaveThem) {
  std::vector<std::string> heard;
  struct EnterEar : Component {
    std::vector<std::string>* heard = nullptr;
    std::string name;
    void OnTriggerEnter(Collider&) override { heard->push_back(name + ":enter"); }
  };
  struct StayEar : Component {
    std::vector<std::string>* heard = nullptr;
    void OnTriggerStay(Collider&) override { heard->push_back("stay"); }
  };
  struct Deaf : Component {};
  struct Heir : EnterEar {};  // the hook comes from its base
  struct Recruiter : EnterEar {
    GameObject* body = nullptr;
    void OnTriggerEnter(Collider& other) override {
      EnterEar::OnTriggerEnter(other);
      auto& late = body->AddComponent<EnterEar>();
      late.heard = heard;
      late.name = "late";
    }
  };
  GameObject& zone = Box("zone", {0, -2}, {4, 1});
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  GameObject& hero = rt.CreateObject("hero");
  Body(hero);
  hero.AddComponent<Deaf>();
  GameObject& foot = Ball("foot", {0, -0.5f}, 0.25f);
  foot.transform().SetParent(&hero.transform(), true);
  auto& first = foot.AddComponent<EnterEar>();
  first.heard = &heard;
  first.name = "first";
  foot.AddComponent<Deaf>();
  foot.AddComponent<StayEar>().heard = &heard;
  auto& heir = foot.AddComponent<Heir>();
  heir.heard = &heard;
  heir.name = "heir";
  auto& recruiter = foot.AddComponent<Recruiter>();
  recruiter.heard = &heard;
  recruiter.name = "recruiter";
  recruiter.body = &hero;

  for (int i = 0; i < 100 && heard.size() < 5; ++i) Steps(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:enter", "heir:enter", "recruiter:enter",
                                             "late:enter",  // on the body's object, the same step
                                             "stay"}));
}

// A collision listener that an earlier hook of the step adds hears the
// contact with the points where the bodies met after the step, even when that
// hook has moved the body and synced the world before.
TEST_F(PhysicsContacts, ALateListenerGetsThePointsOfTheStep) {
  struct Recruiter : Component {
    GameObject* ball = nullptr;
    ContactLog* late = nullptr;
    void OnTriggerEnter(Collider&) override {
      if (late) return;
      ball->transform().SetLocalPosition({0, 5});
      Physics::SyncTransforms();
      late = &ball->AddComponent<ContactLog>();
    }
  };
  GameObject& zone = Box("zone", {0, 1}, {4, 2});  // the zone's pair is called first
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  auto& recruiter = zone.AddComponent<Recruiter>();
  Box("floor", {0, 0}, {10, 1});
  GameObject& ball = Ball("ball", {0, 0.9f}, 0.5f);
  Body(ball);
  recruiter.ball = &ball;

  for (int i = 0; i < 30 && !recruiter.late; ++i) Steps(1);
  ASSERT_NE(recruiter.late, nullptr);
  ASSERT_EQ(recruiter.late->Count("CollisionEnter:floor"), 1);  // in the same step
  ASSERT_FALSE(recruiter.late->enterPoints.empty());
  for (const ContactPoint& p : recruiter.late->enterPoints) {
    EXPECT_NEAR(p.point.y, 0.5f, 0.05f);  // on the floor, not where the ball went
    EXPECT_NEAR(p.normal.y, 1, 1e-4);
    EXPECT_EQ(p.thisCollider, ball.GetComponent<CircleCollider>().get());
  }
}

// Two colliders kept apart meet nothing of each other, whatever their layers,
// while each still meets the rest; a touching pair parts with exit calls and
// meets again once let in. Disabling either collider ends the rule.
TEST_F(PhysicsContacts, IgnoreCollisionKeepsTwoCollidersApart) {
  Box("floor", {0, 0}, {10, 1});
  GameObject& zone = Box("zone", {0, 1}, {4, 2});
  auto& zoneCollider = *zone.GetComponent<BoxCollider>();
  zoneCollider.isTrigger = true;
  GameObject& ball = Ball("ball", {0, 0.9f}, 0.5f);
  Body(ball);
  auto& ballCollider = *ball.GetComponent<CircleCollider>();
  auto& log = ball.AddComponent<ContactLog>();

  Physics::IgnoreCollision(ballCollider, zoneCollider);
  EXPECT_TRUE(Physics::GetIgnoreCollision(zoneCollider, ballCollider));
  Steps(5);
  EXPECT_EQ(log.Count("TriggerEnter:zone"), 0);
  EXPECT_EQ(log.Count("CollisionEnter:floor"), 1);  // the rest still meet

  Physics::IgnoreCollision(ballCollider, zoneCollider, false);
  Steps(5);
  EXPECT_EQ(log.Count("TriggerEnter:zone"), 1);
  Physics::IgnoreCollision(zoneCollider, ballCollider);  // touching: they part
  Steps(2);
  EXPECT_EQ(log.Count("TriggerExit:zone"), 1);
  EXPECT_EQ(log.Count("CollisionExit:floor"), 0);

  zoneCollider.SetEnabled(false);
  zoneCollider.SetEnabled(true);
  EXPECT_FALSE(Physics::GetIgnoreCollision(zoneCollider, ballCollider));
  Steps(2);
  EXPECT_EQ(log.Count("TriggerEnter:zone"), 2);
}

// The points of a pair of colliders made of several shapes come in one order
// (Box2D's), however many other pairs touch elsewhere in the world.
TEST(PhysicsContactOrder, PointsOfAPairDoNotHangOnOtherPairs) {
  struct World : PhysicsTest {
    void TestBody() override {}
  };
  auto landing = [](int crowd) {
    World t;
    t.Box("floor", {0, 0}, {60, 1});
    for (int i = 0; i < crowd; ++i) t.Body(t.Ball("ball " + std::to_string(i), {-28.0f + 2 * i, 0.9f}, 0.5f));
    GameObject& log = t.rt.CreateObject("log");
    log.transform().SetLocalPosition({20.3f, 1.2f});
    auto& shape = log.AddComponent<CapsuleCollider>();
    shape.direction = 0;  // lying: both caps and the middle land on the floor
    shape.radius = 0.3f;
    shape.height = 3;
    t.Body(log);
    auto& heard = log.AddComponent<ContactLog>();
    for (int i = 0; i < 100 && heard.enterPoints.empty(); ++i) t.Steps(1);
    std::vector<float> xs;
    for (const ContactPoint& p : heard.enterPoints) xs.push_back(p.point.x);
    return xs;
  };
  std::vector<float> alone = landing(0);
  EXPECT_GE(alone.size(), 2u);
  EXPECT_EQ(landing(20), alone);
}
