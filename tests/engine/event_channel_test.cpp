// The typed event channel: delivery order, subscriptions that end with their
// owner, and subscribing or publishing from inside a delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event_channel.h"
#include "engine/runtime.h"

using namespace engine;

namespace {
struct Ping {
  int n;
};
// Has no behaviour; it only serves as the owner that subscriptions are tied to.
struct Listener : Component {};
}  // namespace

TEST(EventChannel, ListenersHearByOrderThenBySubscription) {
  Runtime rt;
  auto& channel = EventChannel<Ping>::Of(rt);
  auto& owner = rt.CreateObject("o").AddComponent<Listener>();
  std::vector<std::string> heard;
  // The last argument is the order, lowest first. Subscribing with 2 before 0 shows that the order
  // outranks the time of subscribing, and the two listeners at 0 keep their sequence though one
  // came through the channel and one through an owner.
  channel.Subscribe([&](const Ping&) { heard.push_back("record"); }, 2);
  channel.Subscribe([&](const Ping&) { heard.push_back("rules a"); }, 0);
  Subscribe<Ping>(owner, [&](const Ping&) { heard.push_back("feedback"); }, 1);
  Subscribe<Ping>(owner, [&](const Ping&) { heard.push_back("rules b"); }, 0);
  Publish(rt, Ping{1});
  EXPECT_EQ(heard, (std::vector<std::string>{"rules a", "rules b", "feedback", "record"}));
  EXPECT_EQ(&EventChannel<Ping>::Of(rt), &channel) << "one channel per event type and runtime";
}

TEST(EventChannel, ASubscriptionEndsWithItsOwnerAndOnUnsubscribe) {
  Runtime rt;
  auto& channel = EventChannel<Ping>::Of(rt);
  GameObject& go = rt.CreateObject("o");
  auto& owner = go.AddComponent<Listener>();
  int byOwner = 0, byId = 0;
  Subscribe<Ping>(owner, [&](const Ping&) { ++byOwner; });
  SubscriptionId id = channel.Subscribe([&](const Ping&) { ++byId; });
  Publish(rt, Ping{1});
  rt.Destroy(go);  // not heard from the request on, though the object lives to the frame's end
  Publish(rt, Ping{2});
  EXPECT_EQ(byOwner, 1);
  rt.Frame(1.0f / 60);
  // The owner's subscription has gone with the frame; the one made on the channel has no owner and
  // stays until it is ended by its id.
  EXPECT_EQ(channel.subscriberCount(), 1u);
  channel.Unsubscribe(id);
  Publish(rt, Ping{3});
  // Heard events 1 and 2; the third was published after Unsubscribe.
  EXPECT_EQ(byId, 2);
  EXPECT_EQ(channel.subscriberCount(), 0u);
}

TEST(EventChannel, DeliveriesNestAndNewListenersHearFromTheNextEvent) {
  Runtime rt;
  auto& channel = EventChannel<Ping>::Of(rt);
  std::vector<int> first, late;
  SubscriptionId lateId = 0;
  // Captured by reference, because its id is known only after the first listener has subscribed.
  // That listener reads it at delivery, when it has been filled in.
  SubscriptionId second = 0;
  channel.Subscribe([&](const Ping& p) {
    first.push_back(p.n);
    // The check also ends the nesting: event 2 reaches this listener again and must not publish
    // once more.
    if (p.n == 1) {
      lateId = channel.Subscribe([&](const Ping& q) { late.push_back(q.n); });
      channel.Unsubscribe(second);  // at once: it does not hear this event
      Publish(rt, Ping{2});         // a nested delivery
    }
  });
  int secondHeard = 0;
  second = channel.Subscribe([&](const Ping&) { ++secondHeard; });
  Publish(rt, Ping{1});
  EXPECT_EQ(first, (std::vector<int>{1, 2}));
  // The late listener was added before event 2 was published, yet misses it too: it joins once the
  // outer delivery is over.
  EXPECT_TRUE(late.empty());
  EXPECT_EQ(secondHeard, 0);
  Publish(rt, Ping{3});
  EXPECT_EQ(late, (std::vector<int>{3}));
  EXPECT_NE(lateId, 0u);
}
