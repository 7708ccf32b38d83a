// The hero's sensors and web in small worlds built here: the aiming arrow, the
// ground probe, the wall ray with its clamp, the hook cast, the hand choice
// and the rope's timing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/line_renderer.h"
#include "engine/game_object.h"
#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "game/data/layers.h"
#include "game/environment/ground_check.h"
#include "game/environment/wall.h"
#include "game/environment/roles.h"
#include "game/player/aim_guide.h"
#include "game/player/arrow_pointer.h"
#include "game/player/web_animator.h"
#include "game/player/web_shooter.h"
#include "tests/support/engine_checks.h"

using engine::Vector3;

namespace {
constexpr float kDt = 1.0f / 60;

// Stands in for something a web can break and counts how often it was told to.
struct FakeRock : engine::Component, IWebBreakable {
  int breaks = 0;
  void Break() override { ++breaks; }
};

// A wall box centred at centre with the given size; its anchors span
// [anchorMinLocal, anchorMaxLocal] in world units from the centre.
Wall& MakeWall(engine::Runtime& rt, const char* name, WallType type, Vector3 centre, Vector3 size, Vector3 anchorMin,
               Vector3 anchorMax) {
  auto& go = rt.CreateObject(name);
  go.SetLayer(Layers::Wall);
  // Placed before the anchors exist, because moving a parent later would carry its children along.
  go.transform().SetPosition(centre);
  go.AddComponent<engine::BoxCollider>().size = size;
  auto& wall = go.AddComponent<Wall>();
  wall.type = type;
  auto& lo = rt.CreateObject("Anchor Min", &go.transform());
  // Takes a world position although the anchor is a child. The right wall is centred at (10.5, 5)
  // and its upper anchor ends up at (10, 6), on the face that looks into the room.
  lo.transform().SetPosition(anchorMin);
  auto& hi = rt.CreateObject("Anchor Max", &go.transform());
  hi.transform().SetPosition(anchorMax);
  wall.anchorMin = lo.transform().ref();
  wall.anchorMax = hi.transform().ref();
  return wall;
}

engine::GameObject& MakeBox(engine::Runtime& rt, const char* name, int layer, Vector3 at, float size = 1) {
  auto& go = rt.CreateObject(name);
  go.SetLayer(layer);
  go.transform().SetPosition(at);
  // size sets width and height, while the depth stays 1.
  go.AddComponent<engine::BoxCollider>().size = {size, size, 1};
  return go;
}

// A closed room 20 wide and 10 high around the origin, and a shooter at (0, 1).
struct Room {
  // Declared first, so it is destroyed last and outlives the pointers below, which refer to
  // objects it owns.
  engine::Runtime rt;
  WebShooter* shooter = nullptr;
  WebAnimator* rope = nullptr;
  engine::Transform* left = nullptr;
  engine::Transform* right = nullptr;

  Room() {
    // The box is 1 thick and centred at -0.5, which puts its upper face at y = 0. Its anchors span
    // only x from -5 to 5 of a floor 20 wide, and the right wall's stop at y = 6; the clamping
    // tests rely on both being short.
    MakeWall(rt, "Floor", WallType::Floor, {0, -0.5f, 0}, {20, 1, 1}, {-5, 0, 0}, {5, 0, 0});
    MakeWall(rt, "Ceiling", WallType::Ceiling, {0, 10.5f, 0}, {20, 1, 1}, {-10, 10, 0}, {10, 10, 0});
    MakeWall(rt, "Left Wall", WallType::LeftWall, {-10.5f, 5, 0}, {1, 12, 1}, {-10, 0, 0}, {-10, 10, 0});
    MakeWall(rt, "Right Wall", WallType::RightWall, {10.5f, 5, 0}, {1, 12, 1}, {10, 0, 0}, {10, 6, 0});
    auto& hero = rt.CreateObject("Hero");
    hero.transform().SetPosition({0, 1, 0});
    auto& ropeGo = rt.CreateObject("Rope");
    auto& line = ropeGo.AddComponent<engine::LineRenderer>();
    rope = &ropeGo.AddComponent<WebAnimator>();
    rope->m_lineRenderer = line.ref<engine::LineRenderer>();
    rope->hitFX = rt.CreateObject("Web Hit").transform().ref();
    // The tip's progress runs from 0 to 1 in 0.2 s, which sets the arrival time checked by the
    // rope test.
    rope->ropeProgressionCurve = engine::AnimationCurve::Linear(0, 0, 0.2f, 1);
    // A single curve, so there is no choice of wave to vary between shots. It is 0 at both ends,
    // which keeps the rope's ends on the straight line.
    rope->ropeAnimationCurves = {engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}})};
    shooter = &hero.AddComponent<WebShooter>();
    shooter->origin = hero.transform().ref();
    shooter->webAnimator2D = rope->ref<WebAnimator>();
    // Walls and hookable things are searched for by separate masks, so a box in the way cannot be
    // taken for the wall behind it.
    shooter->wallLayerMask = Layers::Mask(Layers::Wall);
    shooter->hookLayerMask = Layers::Mask(Layers::Enemy) | Layers::Mask(Layers::Hookable);
    left = &rt.CreateObject("Left Hand", &hero.transform()).transform();
    right = &rt.CreateObject("Right Hand", &hero.transform()).transform();
    // The order is left hand, then right hand; swapping them would reverse the hand test.
    shooter->Setup(left->ref(), right->ref());
    rt.Frame(kDt);
  }
};
}  // namespace

TEST(ArrowPointer, DragAngleDirectionValidityAndArrowPose) {
  engine::Runtime rt;
  auto& hero = rt.CreateObject("Hero");
  hero.transform().SetPosition({2, 3, 0});
  auto& arrow = hero.AddComponent<ArrowPointer>();
  auto& graphic = rt.CreateObject("Arrow", &hero.transform());
  arrow.arrowBase = graphic.transform().ref();
  // Starts hidden, so the first pass shows that Enable is what brings it up.
  graphic.SetActive(false);

  struct Case {
    engine::Vector2 drag;
    float angle;
    Vector3 direction;
    bool valid;
  } cases[] = {
      {{0, 200}, 90, {0, 1, 0}, true},
      {{200, 0}, 0, {1, 0, 0}, true},
      {{-150, -150}, -135, {-0.7071f, -0.7071f, 0}, true},
      {{0.5f, 0}, 0, {1, 0, 0}, false},  // shorter than the minimum of 1 pixel
      {{0, 0}, 0, {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    // An event is pushed first and takes effect in the frame run after it, so each push is
    // followed by one.
    rt.input().Push({engine::PointerEvent::Kind::Down, {500, 500}});
    rt.Frame(kDt);
    arrow.Enable(Hand::right);  // no hands given: the arrow sits at the pointer's own object
    EXPECT_TRUE(graphic.activeSelf());
    rt.input().Push({engine::PointerEvent::Kind::Move, engine::Vector2{500, 500} + c.drag});
    rt.Frame(kDt);
    arrow.UpdateRotation();
    arrow.Disable();
    EXPECT_FALSE(graphic.activeSelf());
    EXPECT_NEAR(arrow.angle, c.angle, 1e-3f);
    ExpectNear(arrow.Direction(), c.direction);  // still readable after Disable
    EXPECT_EQ(arrow.IsValidInput(), c.valid);
    ExpectNear(graphic.transform().position(), {2, 3, 0});
    // The arrow's local turn is 90 minus the drag's angle: 0 for a drag up, 90 for one to the
    // right, 225 for -135. The remainder drops whole turns, so -135 and 225 count as equal.
    float turn = std::remainder(graphic.transform().localRotation().angleZ() - (90 - c.angle), 360.0f);
    EXPECT_NEAR(turn, 0, 1e-2f);
    // Ends the gesture, so the next row starts from a new press and not from this drag.
    rt.input().Push({engine::PointerEvent::Kind::Up, engine::Vector2{500, 500} + c.drag});
    rt.Frame(kDt);
  }
}

TEST(ArrowPointer, TheHerosArrowPointsAlongTheDrag) {
  engine::Runtime rt;
  // The test above pins the arrow's local turn on a bare object. This one uses the hero's own
  // template, where the parents' rotations take part, and checks the result in the world.
  engine::Ref<engine::GameObject> hero = engine::Instantiate(engine::Resources::Load("Templates/Hero"));
  auto arrow = hero->GetComponent<ArrowPointer>();
  ASSERT_TRUE(arrow && arrow->arrowBase);
  for (float deg : {0.0f, 35.0f, 90.0f, 180.0f, -60.0f}) {
    SCOPED_TRACE(deg);
    rt.input().Push({engine::PointerEvent::Kind::Down, {500, 500}});
    rt.Frame(kDt);
    arrow->Enable(Hand::left);
    float r = deg * engine::kDeg2Rad;
    rt.input().Push({engine::PointerEvent::Kind::Move, {500 + 300 * std::cos(r), 500 + 300 * std::sin(r)}});
    rt.Frame(kDt);
    arrow->UpdateRotation();
    // The graphic's local up, seen in the world, is the web's direction.
    ExpectNear(arrow->arrowBase->rotation() * Vector3::up(), arrow->Direction());
    rt.input().Push({engine::PointerEvent::Kind::Up, {500 + 300 * std::cos(r), 500 + 300 * std::sin(r)}});
    rt.Frame(kDt);
  }
}

TEST(GroundCheck, SeesOnlyGroundAndOnlyWithinItsBuffer) {
  engine::Runtime rt;
  auto& probeOwner = rt.CreateObject("Enemy");
  auto& probe = probeOwner.AddComponent<GroundCheck>();
  probe.radius = 0.5f;
  rt.Frame(kDt);
  EXPECT_FALSE(probe.IsGrounded());  // nothing below

  // It overlaps the probe and stays there for the rest of the test, so later results also show
  // that a collider which is no ground does not get in the way.
  MakeBox(rt, "Crate", Layers::Hookable, {0.2f, 0, 0}, 0.5f);
  rt.Frame(kDt);
  EXPECT_FALSE(probe.IsGrounded()) << "a collider without the ground marker is no ground";

  // The top of this floor lies at -0.3 + 0.2 = -0.1, well within the probe's radius of 0.5.
  MakeWall(rt, "Floor", WallType::Floor, {0, -0.3f, 0}, {4, 0.4f, 1}, {-2, -0.1f, 0}, {2, -0.1f, 0});
  rt.Frame(kDt);
  EXPECT_TRUE(probe.IsGrounded());

  // Leaves the crate in view and hides the floor, so there is a collider to find but no ground.
  probe.layerMask = Layers::Mask(Layers::Hookable);
  rt.Frame(kDt);
  EXPECT_FALSE(probe.IsGrounded()) << "only the probed layers count";

  // A buffer of none sees nothing, ground or not.
  probe.layerMask = engine::kAllLayers;
  probe.spherecastBudget = 0;
  // Called again by hand so that the changed budget takes effect.
  probe.Awake();
  rt.Frame(kDt);
  EXPECT_FALSE(probe.IsGrounded());
}

TEST(WebShooter, TheTargetIsClampedOntoTheWallsUsableStretch) {
  Room room;
  // Down and to the right: the ray meets the floor at x = 7, past its end at x = 5.
  WebShot shot = room.shooter->ShootWebAndHook({7, -1, 0});
  ASSERT_TRUE(shot.fired);
  EXPECT_EQ(shot.wall->gameObject().name, "Floor");
  ExpectNear(shot.wallPoint, {5, 0, 0});
  EXPECT_EQ(room.shooter->currentWall, shot.wall) << "the hero's wall is now the shot's";
  // Up the right wall past its top anchor at y = 6: x sits on the anchor's line.
  room.shooter->ShootWebAndHook({10, 8, 0});
  // From (0, 1) this ray meets the wall at y = 9, which the upper anchor brings down to 6.
  // Directions need not have unit length.
  EXPECT_EQ(room.shooter->GetWallHitType(), WallType::RightWall);
  ExpectNear(room.shooter->GetWallHitPoint(), {10, 6, 0});
  // Within the stretch nothing changes.
  room.shooter->ShootWebAndHook({0, 1, 0});
  ExpectNear(room.shooter->wallHit.point, {0, 10, 0});
}

TEST(WebShooter, HooksOnlyBetweenTheHeroAndTheWallPointAndBreaksRocks) {
  Room room;
  // Its near side is at x = 3.5, in front of the right wall, so the web meets it first.
  auto& near = MakeBox(room.rt, "Enemy Near", Layers::Enemy, {4, 1, 0});
  WebShot shot = room.shooter->ShootWebAndHook({1, 0, 0});
  EXPECT_TRUE(shot.hooked());
  EXPECT_FALSE(shot.rockHit);
  EXPECT_EQ(shot.caught.get(), &near.transform());
  ExpectNear(shot.wallPoint, {10, 1, 0});  // the wall point stays the target

  // Aimed up the right wall beyond its top anchor: the point is clamped down to
  // y = 6, so a thing further along the ray than that is left alone.
  MakeBox(room.rt, "Enemy Beyond", Layers::Enemy, {9.4f, 9.0f, 0}, 0.4f);
  // The ray reaches x = 10 at y = 9.5 and is clamped to (10, 6), about 11.2 from the shooter. The
  // box starts about 12 along the ray, beyond that distance.
  shot = room.shooter->ShootWebAndHook({10, 8.5f, 0});
  EXPECT_FALSE(shot.caught);
  EXPECT_FALSE(shot.hooked());

  auto& rockGo = MakeBox(room.rt, "Rock", Layers::Hookable, {-4, 1, 0});
  auto& rock = rockGo.AddComponent<FakeRock>();
  // A rock is broken and returned, but it does not count as hooked.
  shot = room.shooter->ShootWebAndHook({-1, 0, 0});
  EXPECT_TRUE(shot.rockHit);
  EXPECT_FALSE(shot.hooked());
  EXPECT_EQ(rock.breaks, 1);
  EXPECT_EQ(shot.caught.get(), &rockGo.transform()) << "the rock is still returned";
}

TEST(WebShooter, ShootingLeftLeavesFromTheRightHand) {
  Room room;
  struct Case {
    // Only a negative x counts as shooting left, so straight up and straight down both use the
    // left hand.
    Vector3 direction;
    bool rightHand;
  } cases[] = {{{-1, 0, 0}, true}, {{-1, 1, 0}, true}, {{1, 0, 0}, false}, {{0, 1, 0}, false}, {{0, -1, 0}, false}};
  for (const Case& c : cases) {
    room.shooter->ShootWebAndHook(c.direction);
    // Compares the transforms themselves, because both hands sit at the hero's position and their
    // coordinates could not tell them apart.
    EXPECT_EQ(room.rope->origin.get(), c.rightHand ? room.right : room.left)
        << c.direction.x << "," << c.direction.y;
  }
}

TEST(WebShooter, FindsTheFloorUnderTheHeroAndTheWallAFallLandsOn) {
  Room room;
  room.shooter->SetFloorWall();
  EXPECT_EQ(room.shooter->currentWall->gameObject().name, "Floor");
  Wall* leftWall = room.rt.Find("Left Wall")->GetComponent<Wall>().get();
  // Sets the wall without a shot, as a landing after a fall does, and must fill in the hit type
  // and point as a shot would.
  room.shooter->SetWall(leftWall->ref<Wall>(), {-10, 1, 0});
  EXPECT_EQ(room.shooter->GetWallHitType(), WallType::LeftWall);
  EXPECT_NEAR(room.shooter->wallHit.point.x, -10, 0.02f);  // casts keep Box2D's skin
}

TEST(WebAnimator, TheRopeArrivesThenFlattensIntoTwoPoints) {
  Room room;
  room.shooter->ShootWebAndHook({0, 1, 0});
  auto& line = *room.rope->m_lineRenderer;
  Vector3 end = room.rope->end();
  EXPECT_TRUE(line.enabled());
  EXPECT_EQ(line.positionCount(), 40);
  // Progression reaches 1 at 0.2 s; the wave then shrinks by 5 a second from 2.
  float t = 0;
  // -1 means not seen yet, so each time is recorded once, on the first frame that shows it.
  float arrived = -1, straight = -1;
  while (t < 1.0f) {
    room.rt.Frame(kDt);
    t += kDt;
    if (arrived < 0 && room.rope->strightLine) arrived = t;
    if (straight < 0 && line.positionCount() == 2) straight = t;
    // Begins one frame after the arrival time, since before that the tip is still on its way to
    // the end.
    if (t > 0.2f + kDt && line.positionCount() > 2) ExpectNear(line.positions.back(), end, 1e-3f);
    ExpectNear(room.rope->hitFX->position(), line.positions.back(), 1e-3f);  // the tip with the line, never ahead
  }
  EXPECT_NEAR(arrived, 0.2f, 2.5f * kDt);
  // After arriving at 0.2 s the wave needs 2 / 5 = 0.4 s to vanish, which makes 0.6. The margin
  // allows a few frames for steps that fall between the exact times.
  EXPECT_NEAR(straight, 0.6f, 3.5f * kDt);
  // The web leaves from a hand, but in this room the hands are at the hero's own position.
  ExpectNear(line.GetPosition(0), room.shooter->origin->position());
  ExpectNear(line.GetPosition(1), end);

  // Retracting hides both the line and the effect at its end.
  room.shooter->RetractWeb();
  EXPECT_FALSE(line.enabled());
  EXPECT_FALSE(room.rope->hitFX->gameObject().activeSelf());
}

TEST(WebAnimator, TheWaveFollowsTheCurveAndPointCountItIsDrawnWith) {
  // A rope whose curve (same keys count, other values) or point count is
  // changed mid-shot draws what a rope shot with them from the start draws.
  const engine::AnimationCurve first({{0, 0}, {0.5f, 1}, {1, 0}}), second({{0, 0}, {0.5f, -1.5f}, {1, 0}});
  // Two rooms stepped in lockstep, so the curve is the only thing that differs between their ropes
  // at first.
  Room changed, fresh;
  fresh.rope->ropeAnimationCurves = {second};
  changed.shooter->ShootWebAndHook({0, 1, 0});
  fresh.shooter->ShootWebAndHook({0, 1, 0});
  changed.rt.Frame(kDt);
  fresh.rt.Frame(kDt);
  // Changed after a frame has been drawn, so anything sampled from the first curve must not be
  // used again.
  changed.rope->currentAnimationCurve = second;
  // The first pass keeps 40 points and tests the new curve alone; the second changes the point
  // count in both rooms while the rope is out.
  for (int points : {40, 25}) {
    changed.rope->percision = fresh.rope->percision = points;
    changed.rt.Frame(kDt);
    fresh.rt.Frame(kDt);
    const auto& a = changed.rope->m_lineRenderer->positions;
    const auto& b = fresh.rope->m_lineRenderer->positions;
    ASSERT_EQ(a.size(), static_cast<size_t>(points));
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
      // Compared exactly: the same inputs put through the same arithmetic must give the same bits.
      EXPECT_EQ(a[i].x, b[i].x) << points << " points, point " << i;
      EXPECT_EQ(a[i].y, b[i].y) << points << " points, point " << i;
    }
  }
  // Guards the test itself. At the middle the curves give 1 and -1.5, so a rope still drawn from
  // the first one would differ.
  EXPECT_NE(first.Evaluate(0.5f), second.Evaluate(0.5f));
}

TEST(WebAnimator, TheRopesEndRidesOnAHookedThingAndOutlivesIt) {
  Room room;
  auto& enemy = MakeBox(room.rt, "Enemy", Layers::Enemy, {4, 1, 0});
  room.shooter->ShootWebAndHook({1, 0, 0});
  // The web sticks to the surface, not the centre, so this distance has to stay the same while the
  // thing moves.
  Vector3 offset = room.rope->end() - enemy.transform().position();
  enemy.transform().SetPosition({2, 1, 0});  // reeled in
  room.rt.Frame(kDt);
  ExpectNear(room.rope->end() - enemy.transform().position(), offset, 1e-3f);
  // Killed by something else while still hooked: the rope keeps its end.
  room.rt.Destroy(enemy);
  room.rt.Frame(kDt);
  // The effect at the rope's end must not be destroyed along with the thing it was riding on,
  // because the next shot uses it again.
  ASSERT_TRUE(room.rope->hitFX);
  room.shooter->ShootWebAndHook({0, 1, 0});
  room.rt.Frame(kDt);
  EXPECT_TRUE(room.rope->draw);
  EXPECT_TRUE(room.rope->m_lineRenderer->enabled()) << "later shots still draw their rope";
}

TEST(WebShooter, APreviewShowsWhereTheShotWillGoAndFiresNothing) {
  Room room;
  MakeBox(room.rt, "Enemy", Layers::Enemy, {4, 1, 0});
  room.rt.Frame(kDt);
  struct Case {
    Vector3 direction;
    bool catches;
  } cases[] = {{{1, 0, 0}, true}, {{1, 1, 0}, false}, {{-1, 0.2f, 0}, false}, {{0, 1, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
    // Taken before the shot, which changes the current wall and starts the rope.
    WebShooter::Aim aim = room.shooter->Preview(c.direction);
    EXPECT_FALSE(room.rope->draw) << "a preview fires nothing";
    WebShot shot = room.shooter->ShootWebAndHook(c.direction);
    ASSERT_TRUE(aim.hitsWall);
    ExpectNear(aim.wallPoint, shot.wallPoint);
    EXPECT_EQ(aim.catches, shot.hooked());
    // Comparing the preview with the shot alone would let both be wrong together, so the expected
    // answer is checked as well.
    EXPECT_EQ(aim.catches, c.catches);
    // Puts the rope away, or the next row would find it drawn before its shot.
    room.shooter->RetractWeb();
  }
}

TEST(AimGuide, TheArrowGrowsWithTheDragUpToItsLimit) {
  engine::Runtime rt;
  auto& guide = rt.CreateObject("Arrow").AddComponent<AimGuide>();
  EXPECT_FLOAT_EQ(guide.LengthFor(0), guide.minLength);
  // Uses fractions of fullDrag in place of pixel counts, so the test still holds when the guide's
  // lengths are tuned.
  EXPECT_LT(guide.LengthFor(guide.fullDrag * 0.25f), guide.LengthFor(guide.fullDrag * 0.5f));
  EXPECT_FLOAT_EQ(guide.LengthFor(guide.fullDrag), guide.maxLength);
  // Four times the full drag gives no more length than the full drag itself.
  EXPECT_FLOAT_EQ(guide.LengthFor(guide.fullDrag * 4), guide.maxLength);
}
