// Event lists in content: calls resolved at load, faults named, copies that
// call into the copy; and the EventTrigger3D relay over real trigger contacts.
#include <gtest/gtest.h>

#include "engine/component_registry.h"
#include "engine/event_list.h"
#include "engine/object_tree.h"
#include "engine/physics/physics.h"
#include "engine/runtime.h"
#include "game/events/event_trigger_3d.h"
#include "tests/support/engine_checks.h"

using namespace engine;

namespace {
// Keeps one log for both operations, so a test can check the order of calls across them as well as
// their number.
struct TestReceiver : Component {
  std::vector<std::string> log;
  void Ping() { log.push_back("ping"); }
  void Touched(Collider& c) { log.push_back("touched " + c.gameObject().name); }
};
// One list passes nothing and the other a collider, which decides the operations each may call.
struct TestButtonish : Component {
  EventList<> onPress;
  EventList<Collider&> onTouch;
};
// Registered during static initialisation, before a test runs, because content finds types and
// operations by these names. Ping takes no argument and fits either list; Touched needs a collider
// and fits only onTouch.
Registration<TestReceiver> receiverReg("TestReceiver", [](auto& f) {
  f.Method("Ping", &TestReceiver::Ping);
  f.Method("Touched", &TestReceiver::Touched);
});
Registration<TestButtonish> buttonReg("TestButtonish", [](auto& f) {
  f.Field("onPress", &TestButtonish::onPress);
  f.Field("onTouch", &TestButtonish::onTouch);
});

// The button sits on the root and the receiver on its child, so the path "Target" is looked up
// from the object that holds the list. Either list may be null, which the fault cases use for the
// list they do not test.
Json Tree(const Json& onPress, const Json& onTouch) {
  return Json{{"name", "Root"},
              {"components", Json::array({{{"type", "TestButtonish"}, {"onPress", onPress}, {"onTouch", onTouch}}})},
              {"children", Json::array({{{"name", "Target"}, {"components", Json::array({{{"type", "TestReceiver"}}})}}})}};
}
Json Call(const char* target, const char* component, const char* method) {
  return Json{{"target", target}, {"component", component}, {"method", method}};
}
}  // namespace

TEST(EventList, CallsRunInOrderAndCopiesCallIntoTheCopy) {
  Runtime rt;
  Ref<GameObject> root = InstantiateJson("Test/Tree", Tree(Json::array({Call("Target", "TestReceiver", "Ping")}),
                                    Json::array({Call("Target", "TestReceiver", "Touched"),
                                                 Call("Target", "TestReceiver", "Ping")})));
  auto button = root->GetComponent<TestButtonish>();
  auto receiver = root->transform().Find("Target")->gameObject().GetComponent<TestReceiver>();
  button->onPress.Invoke();
  // Used only as the argument to pass on; it belongs to the root, hence "touched Root" in the log.
  Collider& c = root->AddComponent<BoxCollider>();
  button->onTouch.Invoke(c);
  // The first ping is from onPress. The other two entries keep the order of the onTouch list, and
  // its Ping runs although it has no use for the collider.
  EXPECT_EQ(receiver->log, (std::vector<std::string>{"ping", "touched Root", "ping"}));

  // The copy is made after the original's calls have been resolved, so they have to be pointed at
  // the copy's own child.
  Ref<GameObject> copy = Instantiate(*root);
  copy->GetComponent<TestButtonish>()->onPress.Invoke();
  EXPECT_EQ(receiver->log.size(), 3u) << "the copy's calls go to the copy's receiver";
  EXPECT_EQ(copy->transform().Find("Target")->gameObject().GetComponent<TestReceiver>()->log,
            std::vector<std::string>{"ping"});

  // Takes away only the child with the receiver; the button and its resolved call stay.
  rt.Destroy(receiver->gameObject());
  rt.Frame(0.02f);
  EXPECT_FALSE(receiver);
  button->onPress.Invoke();  // a call whose target is gone is skipped
}

TEST(EventList, FaultsNameTheFieldAndWhatIsWrong) {
  // Each case puts a fault in one list and leaves the other null, so the message can only come
  // from that one.
  struct Case {
    Json onPress, onTouch;
    const char* fault;
  };
  const Case cases[] = {
      {Json::array({Call("Target", "NoSuchThing", "Ping")}), nullptr, "unknown component 'NoSuchThing'"},
      {Json::array({Call("Target", "TestReceiver", "Pong")}), nullptr, "has no operation 'Pong'"},
      {Json::array({Call("Target", "TestReceiver", "Touched")}), nullptr, "takes a collider"},
      {Json::array({Call("Nowhere", "TestReceiver", "Ping")}), nullptr, "no object at path 'Nowhere'"},
      {Json::array({Call("", "TestReceiver", "Ping")}), nullptr, "has no component 'TestReceiver'"},
      {nullptr, Json::array({{{"target", "Target"}, {"method", "Ping"}}}), "needs \"target\", \"component\" and \"method\""},
      {Json::object(), nullptr, "expected a list of calls"},
  };
  for (const Case& c : cases) {
    // A runtime for each case keeps what a failed load leaves behind out of the next one.
    Runtime rt;
    try {
      InstantiateJson("Test/Tree", Tree(c.onPress, c.onTouch));
      // Reached only if the load raised nothing. It records the failure without leaving the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "loaded: " << c.fault;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      // The message must also name the component that holds the list, not just the call's target.
      EXPECT_NE(std::string(e.what()).find("TestButtonish"), std::string::npos) << e.what();
    }
  }
}

// Enter and exit are wired to Touched and stay to Ping, so the log tells them apart. The call
// lists use the same path and operation names as the button's.
TEST(EventTrigger3D, RaisesEnterOnceStayEveryPhysicsStepAndExit) {
  Runtime rt;
  Ref<GameObject> zone = InstantiateJson("Test/Tree", Json{
      {"name", "Zone"},
      {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 1}}},
                                  {{"type", "EventTrigger3D"},
                                   {"OnEnter", Json::array({Call("Target", "TestReceiver", "Touched")})},
                                   {"OnStay", Json::array({Call("Target", "TestReceiver", "Ping")})},
                                   {"OnExit", Json::array({Call("Target", "TestReceiver", "Touched")})}}})},
      {"children", Json::array({{{"name", "Target"}, {"components", Json::array({{{"type", "TestReceiver"}}})}}})}});
  auto receiver = zone->transform().Find("Target")->gameObject().GetComponent<TestReceiver>();
  GameObject& ball = rt.CreateObject("Ball");
  // At the origin with radius 0.3, the ball lies inside the 2 by 2 zone from the first physics
  // step.
  ball.AddComponent<CircleCollider>().radius = 0.3f;
  auto& body = ball.AddComponent<Rigidbody>();
  // Keeps the ball in place until the test moves it; falling would add movement of its own.
  body.useGravity = false;
  // The first of these frames gives the enter and the next two a stay each: the step that enters
  // does not also count as a stay.
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  // The zone reaches to x = 1 and the ball 0.3 further, so at 5 they are well apart. Two frames
  // follow, to show that the exit comes once and no stay after it.
  ball.transform().SetPosition({5, 0, 0});
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_EQ(receiver->log, (std::vector<std::string>{"touched Ball", "ping", "ping", "touched Ball"}));
}
