#pragma once
// EventChannel<E>: one runtime's channel for events of type E, which the game
// defines. Publishers call Publish; subscribers hear each event in the order
// of their `order` (lower first), then in the order they subscribed. A
// subscription made for a component ends with that component, like its tasks.
// Subscribing may allocate; publishing never does, nested or not. Main
// thread only, like the runtime's objects.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/runtime.h"

namespace engine {

using SubscriptionId = uint64_t;

template <class E>
class EventChannel : public System {
 public:
  using Handler = std::function<void(const E&)>;

  explicit EventChannel(Runtime&) {}
  static EventChannel& Of(Runtime& rt) { return rt.GetSystem<EventChannel>(); }

  // Heard until owner is destroyed.
  SubscriptionId Subscribe(Component& owner, Handler handler, int order = 0) {
    return Add(Entry{order, nextId_++, &owner, owner.weak_from_this(), std::move(handler), false});
  }
  // Heard until Unsubscribe or the end of the runtime.
  SubscriptionId Subscribe(Handler handler, int order = 0) {
    return Add(Entry{order, nextId_++, nullptr, {}, std::move(handler), false});
  }
  void Unsubscribe(SubscriptionId id) {
    for (auto* list : {&entries_, &pending_}) {
      for (Entry& e : *list) {
        if (e.id == id) e.removed = true;
      }
    }
    if (depth_ == 0) Compact();
  }

  void Publish(const E& event) {
    ++depth_;
    struct Leave {
      EventChannel& c;
      ~Leave() {
        if (--c.depth_ == 0) c.Settle();
      }
    } leave{*this};
    // Subscriptions made while delivering wait in pending_, so this list never moves under a running handler.
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.removed) continue;
      if (e.owner && (e.life.expired() || !e.owner->isAlive())) {
        e.removed = e.life.expired();
        continue;
      }
      e.handler(event);
    }
  }

  // Subscriptions that would hear the next event.
  size_t subscriberCount() const {
    auto hears = [](const Entry& e) { return !e.removed && (!e.owner || (!e.life.expired() && e.owner->isAlive())); };
    return std::count_if(entries_.begin(), entries_.end(), hears) + std::count_if(pending_.begin(), pending_.end(), hears);
  }

 private:
  struct Entry {
    int order;
    SubscriptionId id;
    Component* owner;  // null: lives with the runtime
    std::weak_ptr<Component> life;
    Handler handler;
    bool removed;
  };

  SubscriptionId Add(Entry e) {
    SubscriptionId id = e.id;
    if (depth_ > 0) {
      pending_.push_back(std::move(e));
    } else {
      Insert(std::move(e));
    }
    return id;
  }
  void Insert(Entry e) {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), e.order,
                               [](int order, const Entry& x) { return order < x.order; });
    entries_.insert(at, std::move(e));
  }
  void Settle() {
    Compact();
    for (Entry& e : pending_) {
      if (!e.removed) Insert(std::move(e));
    }
    pending_.clear();
  }
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed || (e.owner && e.life.expired()); });
  }

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  SubscriptionId nextId_ = 1;
  int depth_ = 0;
};

// Shorthands for the runtime's channel of E.
template <class E>
SubscriptionId Subscribe(Component& owner, std::function<void(const E&)> handler, int order = 0) {
  return EventChannel<E>::Of(owner.runtime()).Subscribe(owner, std::move(handler), order);
}
template <class E>
void Publish(Runtime& rt, const E& event) {
  EventChannel<E>::Of(rt).Publish(event);
}

}  // namespace engine
