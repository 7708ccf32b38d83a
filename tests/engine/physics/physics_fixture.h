/*
 * Gives each test a fresh runtime and helpers to fill and advance it. Box and Ball make an object
 * with a collider alone, Body adds a rigidbody to it, and Steps runs the frames in which a
 * ContactLog on an object gathers its hooks for the test to count afterwards.
 */
#pragma once
// Small worlds for the physics tests: one runtime stepping at the engine's fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime.h"

namespace physics_test {

using namespace engine;

// Logs every contact hook as "Hook:other".
struct ContactLog : Component {
  std::vector<std::string> events;
  std::vector<ContactPoint> enterPoints;
  void Add(const char* hook, const Component& other) { events.push_back(std::string(hook) + ":" + other.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", *c.collider);
    // Replaces the earlier points, so after several enters only the last one's remain, while
    // events keeps growing.
    enterPoints.assign(c.contacts.begin(), c.contacts.end());
  }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }
  void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
  void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }
  // Compares whole strings, so "CollisionEnter:shelf" counts neither a stay nor an object with a
  // longer name.
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

struct PhysicsTest : ::testing::Test {
  // Static, so it can also supply the options for a second runtime beside rt.
  static RuntimeOptions Rethrowing() {
    RuntimeOptions o;
    o.rethrowErrors = true;
    return o;
  }
  Runtime rt{Rethrowing()};

  GameObject& Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject& go = rt.CreateObject(name);
    go.transform().SetLocalPosition(pos);
    go.SetLayer(layer);
    go.AddComponent<BoxCollider>().size = size;
    return go;
  }
  GameObject& Ball(const std::string& name, Vector3 pos, float radius, int layer = 0) {
    GameObject& go = rt.CreateObject(name);
    go.transform().SetLocalPosition(pos);
    go.SetLayer(layer);
    go.AddComponent<CircleCollider>().radius = radius;
    return go;
  }
  Rigidbody& Body(GameObject& go, bool gravity = true) {
    auto& rb = go.AddComponent<Rigidbody>();
    rb.useGravity = gravity;
    return rb;
  }
  // Steps(60) runs 60 frames of 0.02 s, 1.2 s in all.
  void Steps(int n) { rt.RunFrames(n, 0.02f); }
};

}  // namespace physics_test
