// The physics layer's cost over Box2D: one world of 20 static walls, 60 loose
// boxes and balls and an 11-part rag doll, built once through our components
// and once straight on Box2D, stepped side by side for 6 s of game time. The
// "ratio" counter is our step time over Box2D's (goal: at most 1.3).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kSteps = 300;

// Centre and full width and height; Box2D wants half sizes, so BuildRaw halves them.
struct WallSpec {
  Vector2 at, size;
};
// Size is the side of a box or the diameter of a ball.
struct PieceSpec {
  Vector2 at;
  float size;
  bool ball;
};
// Positions are world centres. A parent must come before its children in the list, since both
// builders look it up among the limbs already made.
struct LimbSpec {
  const char* name;
  int parent;     // index of the limb it hangs from, -1 for the pelvis
  Vector2 at, size;
  Vector2 joint;  // world point of the hinge to its parent
};

std::vector<WallSpec> Walls() {
  std::vector<WallSpec> w = {{{0, -0.5f}, {40, 1}}, {{-20, 10}, {1, 20}}, {{20, 10}, {1, 20}}};
  // Adds 17 ledges to the floor and two side walls, six to a row: i = 7 lands at (-9.5, 17). The
  // size test keeps the total at 20 if the first three change in number.
  for (int i = 0; w.size() < 20; ++i) w.push_back({{-16 + (i % 6) * 6.5f, 14 + (i / 6) * 3.0f}, {3, 0.4f}});
  return w;
}

std::vector<PieceSpec> Pieces() {
  std::vector<PieceSpec> p;
  // Six rows of ten, with odd numbers as balls: i = 13 is a ball at (-3, 2.5). Spacing of 2 by 1.5
  // keeps the 0.8 pieces apart at the start.
  for (int i = 0; i < 60; ++i) p.push_back({{-9 + (i % 10) * 2.0f, 1 + (i / 10) * 1.5f}, 0.8f, i % 2 == 1});
  return p;
}

std::vector<LimbSpec> RagDoll() {
  // The parent numbers are positions in this list, so inserting or moving a limb means renumbering
  // them.
  return {{"pelvis", -1, {0, 12}, {0.6f, 0.4f}, {}},
          {"chest", 0, {0, 12.7f}, {0.7f, 0.9f}, {0, 12.2f}},
          {"head", 1, {0, 13.5f}, {0.5f, 0.5f}, {0, 13.2f}},
          {"upper arm L", 1, {-0.6f, 12.9f}, {0.5f, 0.2f}, {-0.35f, 12.9f}},
          {"lower arm L", 3, {-1.1f, 12.9f}, {0.5f, 0.18f}, {-0.85f, 12.9f}},
          {"upper arm R", 1, {0.6f, 12.9f}, {0.5f, 0.2f}, {0.35f, 12.9f}},
          {"lower arm R", 5, {1.1f, 12.9f}, {0.5f, 0.18f}, {0.85f, 12.9f}},
          {"thigh L", 0, {-0.2f, 11.5f}, {0.22f, 0.6f}, {-0.2f, 11.8f}},
          {"shin L", 7, {-0.2f, 10.9f}, {0.2f, 0.6f}, {-0.2f, 11.2f}},
          {"thigh R", 0, {0.2f, 11.5f}, {0.22f, 0.6f}, {0.2f, 11.8f}},
          {"shin R", 9, {0.2f, 10.9f}, {0.2f, 0.6f}, {0.2f, 11.2f}}};
}

// ---- through our layer -----------------------------------------------------------

void BuildOurs(Runtime& rt) {
  // Walls get a collider but no Rigidbody, the counterpart of the static bodies in BuildRaw.
  for (const WallSpec& w : Walls()) {
    GameObject& go = rt.CreateObject("wall");
    go.transform().SetLocalPosition(w.at);
    go.AddComponent<BoxCollider>().size = {w.size.x, w.size.y, 1};
  }
  for (const PieceSpec& p : Pieces()) {
    GameObject& go = rt.CreateObject("piece");
    go.transform().SetLocalPosition(p.at);
    if (p.ball) {
      go.AddComponent<CircleCollider>().radius = p.size / 2;
    } else {
      go.AddComponent<BoxCollider>().size = {p.size, p.size, 1};
    }
    go.AddComponent<Rigidbody>();
  }
  std::vector<GameObject*> limbs;
  for (const LimbSpec& l : RagDoll()) {
    GameObject& go = rt.CreateObject(l.name, l.parent >= 0 ? &limbs[l.parent]->transform() : nullptr);
    // A world position, because the limb is already parented: as a local one, the chest's 12.7
    // would be added to the pelvis's 12.
    go.transform().SetPosition(l.at);
    go.AddComponent<BoxCollider>().size = {l.size.x, l.size.y, 1};
    go.AddComponent<Rigidbody>();
    if (l.parent >= 0) {
      auto& hinge = go.AddComponent<HingeJoint>();
      hinge.connectedBody = limbs[l.parent]->GetComponent<Rigidbody>();
      // Converts the world hinge point to the limb's own space, so the limb must be in place
      // first. For the chest, 12.2 against a centre of 12.7 gives (0, -0.5).
      hinge.anchor = go.transform().InverseTransformPoint(l.joint);
      hinge.useLimits = true;
      hinge.limits = {-60, 60};
    }
    limbs.push_back(&go);
  }
}

// ---- straight on Box2D -------------------------------------------------------------

void AddBody(b2World& world, b2BodyType type, Vector2 at, const b2Shape& shape, float area, std::vector<b2Body*>* out) {
  b2BodyDef def;
  def.type = type;
  def.position = {at.x, at.y};
  b2Body* body = world.CreateBody(&def);
  b2FixtureDef fd;
  fd.shape = &shape;
  // A 0.8 box has area 0.64 and so density 1.5625. Static bodies ignore the area, which is why the
  // walls can pass 1.
  fd.density = type == b2_dynamicBody ? 1.0f / area : 0.0f;  // mass 1, as our default
  fd.friction = 0.6f;
  // Box2D clones the shape here, so callers may pass a local one that ends with their loop body.
  body->CreateFixture(&fd);
  if (out) out->push_back(body);
}

void BuildRaw(b2World& world) {
  for (const WallSpec& w : Walls()) {
    b2PolygonShape box;
    box.SetAsBox(w.size.x / 2, w.size.y / 2);
    AddBody(world, b2_staticBody, w.at, box, 1, nullptr);
  }
  for (const PieceSpec& p : Pieces()) {
    if (p.ball) {
      b2CircleShape c;
      c.m_radius = p.size / 2;
      AddBody(world, b2_dynamicBody, p.at, c, b2_pi * c.m_radius * c.m_radius, nullptr);
    } else {
      b2PolygonShape box;
      box.SetAsBox(p.size / 2, p.size / 2);
      AddBody(world, b2_dynamicBody, p.at, box, p.size * p.size, nullptr);
    }
  }
  std::vector<b2Body*> limbs;
  for (const LimbSpec& l : RagDoll()) {
    b2PolygonShape box;
    box.SetAsBox(l.size.x / 2, l.size.y / 2);
    AddBody(world, b2_dynamicBody, l.at, box, l.size.x * l.size.y, &limbs);
    if (l.parent >= 0) {
      b2RevoluteJointDef def;
      // AddBody has just appended this limb, so back() is the child. Initialize derives both local
      // anchors and the reference angle from the current poses, which makes the limits relative to
      // the starting pose.
      def.Initialize(limbs[l.parent], limbs.back(), {l.joint.x, l.joint.y});
      def.enableLimit = true;
      // Box2D takes radians; the hinge limits in BuildOurs are the same 60 either way in degrees.
      def.lowerAngle = -60 * kDeg2Rad;
      def.upperAngle = 60 * kDeg2Rad;
      world.CreateJoint(&def);
    }
  }
}

}  // namespace

static void BM_PhysicsStepOursVsBox2D(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double ours = 0, raw = 0;
  for (auto _ : state) {
    // Both worlds are rebuilt untimed for each iteration, so every run starts from the same
    // unsettled layout.
    state.PauseTiming();
    Runtime rt;
    BuildOurs(rt);
    PhysicsWorld& world = rt.GetSystem<PhysicsWorld>();
    b2World box2d(b2Vec2(0, -9.81f));
    BuildRaw(box2d);
    world.SyncTransforms();  // first-step shape building is not the step's cost
    state.ResumeTiming();
    // Alternating the two worlds step by step exposes both to the same changes in machine load,
    // which steadies the ratio.
    for (int i = 0; i < kSteps; ++i) {
      auto t0 = Clock::now();
      // 8 velocity and 3 position iterations; changing them shifts the baseline of the ratio.
      box2d.Step(kStep, 8, 3);
      auto t1 = Clock::now();
      world.FixedStep(kStep);
      auto t2 = Clock::now();
      raw += std::chrono::duration<double>(t1 - t0).count();
      ours += std::chrono::duration<double>(t2 - t1).count();
    }
  }
  // The sums run over all iterations, so they are divided by every step taken: 0.03 s over 300
  // steps is 100 microseconds each.
  double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["box2d_us"] = raw / steps * 1e6;
  state.counters["ours_us"] = ours / steps * 1e6;
  state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}
// The reported milliseconds cover both worlds together; the counters separate them.
BENCHMARK(BM_PhysicsStepOursVsBox2D)->Unit(benchmark::kMillisecond);
