/*
 * Pins down how MulticastCallback keeps and calls its listeners. Callbacks made with Bind are
 * equal when object and method match, while those made with From equal only their own copies, and
 * removal relies on that equality. The tests then cover duplicates, call order, changes made
 * during a call and listeners that have been destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "framework/MulticastCallback.h"
#include "support/EngineFixture.h"

namespace {

using namespace GameCore;

struct Listener {
  void Hear(int value) { heard.push_back(value); }
  void Other(int value) { heard.push_back(-value); }
  std::vector<int> heard;
};

class ListenerComponent : public Engine::Behaviour {
 public:
  // Counted outside the object, so a call after its end would show without touching it.
  void Hear(int value) { ++calls; }
  // Shared by all instances and tests, so a test has to reset it before counting.
  static inline int calls = 0;
};

using CallbackTest = TestSupport::EngineTest;

TEST_F(CallbackTest, AListenerAddedTwiceIsCalledTwiceAndRemovedOneAtATime) {
  Listener a, b;
  MulticastCallback<int> event;
  EXPECT_FALSE(event);
  event(1);  // nobody listens: nothing happens
  event += Callback<int>::Bind(&a, &Listener::Hear);
  event += Callback<int>::Bind(&b, &Listener::Hear);
  event += Callback<int>::Bind(&a, &Listener::Hear);
  event(2);
  EXPECT_EQ(a.heard, (std::vector<int>{2, 2}));
  EXPECT_EQ(b.heard, (std::vector<int>{2}));

  // A freshly built callback names the same listener; other methods and objects do not.
  event -= Callback<int>::Bind(&a, &Listener::Other);
  // Neither removal finds a match, so the list keeps its three entries.
  event -= Callback<int>::Bind(&b, &Listener::Other);
  EXPECT_EQ(event.size(), 3u);
  // Takes out one of the two entries for a, so the next call reaches a once and b once.
  event -= Callback<int>::Bind(&a, &Listener::Hear);
  event(3);
  EXPECT_EQ(a.heard, (std::vector<int>{2, 2, 3}));
  event -= Callback<int>::Bind(&a, &Listener::Hear);
  event -= Callback<int>::Bind(&a, &Listener::Hear);  // no longer there
  event(4);
  EXPECT_EQ(a.heard, (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(b.heard, (std::vector<int>{2, 3, 4}));
}

TEST_F(CallbackTest, ListenersAreCalledInSubscriptionOrder) {
  std::vector<std::string> order;
  MulticastCallback<int> event;
  auto first = Callback<int>::From([&](int) { order.push_back("first"); });
  auto second = Callback<int>::From([&](int) { order.push_back("second"); });
  // Subscribed against the order of the names, so the result can come from nothing but the order
  // of subscription.
  event += second;
  event += first;
  event(0);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST_F(CallbackTest, WrappedCallablesEqualOnlyTheirCopies) {
  int calls = 0;
  // Each call of make wraps the lambda anew, which gives two callbacks of the same type and code
  // that still compare unequal.
  auto make = [&] { return Callback<int>::From([&](int) { ++calls; }); };
  Callback<int> one = make(), other = make();
  Callback<int> copy = one;
  EXPECT_TRUE(one == copy);
  EXPECT_FALSE(one == other);
  MulticastCallback<int> event;
  event += one;
  event -= other;  // same code, different listener
  event(0);
  EXPECT_EQ(calls, 1);
  event -= copy;
  event(0);
  EXPECT_EQ(calls, 1);
}

TEST_F(CallbackTest, ACallWorksOnTheListAsItWasWhenItBegan) {
  MulticastCallback<int> event;
  int laterCalls = 0, addedCalls = 0;
  auto later = Callback<int>::From([&](int) { ++laterCalls; });
  auto added = Callback<int>::From([&](int) { ++addedCalls; });
  // Edits the event from inside its own call; iterating the live list would skip later or reach
  // added too early.
  auto remover = Callback<int>::From([&](int) {
    event -= later;
    event += added;
  });
  event += remover;
  event += later;
  event(0);
  EXPECT_EQ(laterCalls, 1);  // removed during the call, still called in it
  EXPECT_EQ(addedCalls, 0);  // added during the call, first called in the next
  // Without this the second call would run remover again and subscribe added once more.
  event -= remover;
  event(0);
  EXPECT_EQ(laterCalls, 1);
  EXPECT_EQ(addedCalls, 1);
}

TEST_F(CallbackTest, ADestroyedComponentIsNotCalled) {
  ListenerComponent::calls = 0;
  auto* listener = Engine::GameObject::Create("Listener")->AddComponent<ListenerComponent>();
  MulticastCallback<int> event;
  event += Callback<int>::Bind(listener, &ListenerComponent::Hear);
  event(1);
  EXPECT_EQ(ListenerComponent::calls, 1);
  Engine::Destroy(listener->gameObject());
  // Lets the destruction go through. The callback is still subscribed, so the event itself must
  // pass over the dead listener.
  Frames(1);
  event(2);
  EXPECT_EQ(ListenerComponent::calls, 1);
}

}  // namespace
