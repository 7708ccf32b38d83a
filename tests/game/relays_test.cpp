// The level's event relays and the spinning prop: CollisionTrigger3D over
// real body contacts, GenericEventTrigger raised by a call and by a clip's
// event, and SpinAround about each axis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/component_registry.h"
#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "game/essentials/spin_around.h"
#include "game/events/collision_trigger_3d.h"
#include "game/events/generic_event_trigger.h"
#include "tests/support/engine_checks.h"

using namespace engine;

namespace {
// Keeps the calls in the order they arrive, so a test can check which listeners ran, how often and
// in what order.
struct RelayReceiver : Component {
  std::vector<std::string> log;
  void Ping() { log.push_back("ping"); }
  void Touched(Collider& c) { log.push_back("touched " + c.gameObject().name); }
};
// The JSON listeners find the component and its methods by these strings, so they must match the
// ones Call and Target use.
Registration<RelayReceiver> relayReceiverReg("RelayReceiver", [](auto& f) {
  f.Method("Ping", &RelayReceiver::Ping);
  f.Method("Touched", &RelayReceiver::Touched);
});

// Builds one listener entry that names its target object, component and method; the target name
// must equal the name of the child Target() creates.
Json Call(const char* method) { return Json{{"target", "Target"}, {"component", "RelayReceiver"}, {"method", method}}; }
Json Target() { return Json{{"name", "Target"}, {"components", Json::array({{{"type", "RelayReceiver"}}})}}; }
}  // namespace

TEST(CollisionTrigger3D, RaisesEnterWithTheOtherColliderAndExitWhenItLeaves) {
  Runtime rt;
  Ref<GameObject> pad = InstantiateJson("Test/Relays", Json{
      {"name", "Pad"},
      {"components", Json::array({{{"type", "BoxCollider"}, {"size", {4, 1, 1}}},
                                  {{"type", "CollisionTrigger3D"},
                                   {"OnEnter", Json::array({Call("Touched")})},
                                   {"OnExit", Json::array({Call("Touched"), Call("Ping")})}}})},
      {"children", Json::array({Target()})}});
  auto receiver = pad->transform().Find("Target")->gameObject().GetComponent<RelayReceiver>();
  GameObject& box = rt.CreateObject("Box");
  // The pad is 1 high and centred at 0, so its top is at 0.5; the box's underside starts at 1.2 -
  // 0.25 = 0.95. It starts clear of the pad, and the 0.6 s run below leaves time to fall the 0.45
  // and settle.
  box.transform().SetPosition({0, 1.2f, 0});
  box.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 1};
  box.AddComponent<Rigidbody>();
  for (int i = 0; i < 30; ++i) rt.Frame(0.02f);
  // Comparing the whole log also proves that resting contact does not raise enter again on later
  // frames.
  EXPECT_EQ(receiver->log, std::vector<std::string>{"touched Box"}) << "it fell onto the pad and rests there";
  // Moved far above the pad, the box cannot fall back onto it within the two frames that follow.
  box.transform().SetPosition({0, 6, 0});
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  // The second touch comes from OnExit, which passes the collider too; the ping after it shows
  // that the list runs in order and also takes a method without a parameter.
  EXPECT_EQ(receiver->log, (std::vector<std::string>{"touched Box", "touched Box", "ping"}));
}

TEST(GenericEventTrigger, RaisesItsListWhenCalledAndOnAClipEvent) {
  Runtime rt;
  Json clip = {{"name", "ring"}, {"length", 0.2}, {"events", Json::array({{{"time", 0.1}, {"function", "TriggerEvent"}}})}};
  Ref<GameObject> bell = InstantiateJson("Test/Relays", Json{
      {"name", "Bell"},
      {"components", Json::array({{{"type", "Animation"}, {"clips", Json::array({clip})}, {"playAutomatically", false}},
                                  {{"type", "GenericEventTrigger"}, {"OnEventTrigger", Json::array({Call("Ping")})}}})},
      {"children", Json::array({Target()})}});
  auto receiver = bell->transform().Find("Target")->gameObject().GetComponent<RelayReceiver>();
  bell->GetComponent<GenericEventTrigger>()->TriggerEvent();
  EXPECT_EQ(receiver->log.size(), 1u);
  ASSERT_TRUE(bell->GetComponent<Animation>()->Play("ring"));
  // 15 frames of 0.02 s make 0.3 s, past both the event at 0.1 and the clip's end at 0.2.
  for (int i = 0; i < 15; ++i) rt.Frame(0.02f);
  EXPECT_EQ(receiver->log.size(), 2u) << "the clip's event raised it once";
}

TEST(SpinAround, TurnsAboutItsOwnAxisBySpeedTimesFrameTime) {
  struct Case {
    int axis;  // an Essentials::Axis value, or one outside it
    float speed;
    Vector3 turnsAbout;  // zero: stands still
  } cases[] = {{0, 90, Vector3::right()}, {1, 90, Vector3::up()}, {2, 90, Vector3::forward()},
               {2, -90, Vector3::back()}, {7, 90, Vector3::zero()}};
  for (const Case& c : cases) {
    Runtime rt;
    GameObject& go = rt.CreateObject("Prop");
    auto& spin = go.AddComponent<Essentials::SpinAround>();
    // The cast lets the value 7 through, which must leave the prop unturned.
    spin.axis = static_cast<Essentials::Axis>(c.axis);
    spin.speed = c.speed;
    for (int i = 0; i < 10; ++i) rt.Frame(0.1f);  // a quarter turn
    // A speed of -90 is expected as +90 about the opposite axis; the zero vector gives no axis to
    // turn about, so that case compares with identity.
    Quaternion expected = c.turnsAbout == Vector3::zero() ? Quaternion::identity() : Quaternion::AngleAxis(90, c.turnsAbout);
    // Three different non-zero parts make a turn about the wrong axis or in the wrong direction
    // move the probe elsewhere. Comparing turned vectors also avoids the sign ambiguity of
    // quaternions, where q and -q are the same rotation.
    Vector3 probe(0.3f, 0.5f, 0.7f);
    EXPECT_LT((go.transform().rotation() * probe - expected * probe).magnitude(), 1e-3f) << "axis " << c.axis << " speed " << c.speed;
  }
}
