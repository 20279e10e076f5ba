/*
 * Exercises an event bus by registering listeners that append their names to one shared log and
 * comparing that log with the expected call order after a raise. The fixture puts a fresh bus on a
 * new object before a test body runs. The cases pin down behaviour that senders and listeners can
 * come to depend on: duplicates, equality of callbacks, changes to the list in the middle of a
 * dispatch, null entries, payloads, exceptions and resolved handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/EventSystem.h"
#include "support/EngineFixture.h"

using namespace GameCore;

namespace {

class Listener {
 public:
  explicit Listener(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void OnEvent(IBaseEventData*) { log_->push_back(name_); }
  void OnOther(IBaseEventData*) { log_->push_back(name_ + ".other"); }
  // Builds a new callback on each call, so a later UnRegister with another Callback() works only
  // because callbacks compare by target and handler, not by identity.
  EventCallback Callback() { return EventCallback::Bind(this, &Listener::OnEvent); }

  // Used to change the bus from inside a dispatch.
  std::function<void()> during;
  // The name is logged before the action runs, so this listener comes ahead of anything its action
  // causes to be called.
  void OnEventAndAct(IBaseEventData* d) {
    OnEvent(d);
    if (during) during();
  }

 private:
  std::string name_;
  // Not owned. Listeners in one test point at the same vector, which is what makes the order
  // between them visible.
  std::vector<std::string>* log_;
};

class EventSystemTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bus = Engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  EventSystem* bus = nullptr;
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, RaisingWithoutListenersDoesNothing) {
  bus->InvokeEvent("Nobody");
  Listener a("a", &log);
  bus->Register("E", a.Callback());
  bus->UnRegister("E", a.Callback());
  bus->InvokeEvent("E");
  // A key that was never registered must be as harmless to unregister as one whose last listener
  // has left.
  bus->UnRegister("Never", a.Callback());
  EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, DuplicatesAreCalledTwiceAndRemovedOneAtATime) {
  Listener a("a", &log);
  bus->Register("E", a.Callback());
  bus->Register("E", a.Callback());
  bus->InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
  log.clear();
  // One of the two equal entries goes and the other stays, so each Register needs its own
  // UnRegister.
  bus->UnRegister("E", a.Callback());
  bus->InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventSystemTest, CallbacksAreEqualByHandlerAndTarget) {
  Listener a("a", &log), b("b", &log);
  bus->Register("E", EventCallback::Bind(&a, &Listener::OnEvent));
  bus->Register("E", EventCallback::Bind(&a, &Listener::OnOther));
  bus->Register("E", EventCallback::Bind(&b, &Listener::OnEvent));
  // Another handler of the same object, or the same handler of another object, is not equal.
  bus->UnRegister("E", EventCallback::Bind(&a, &Listener::OnOther));
  bus->InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventSystemTest, ARemovalDuringDispatchSkipsTheNextListener) {
  Listener a("a", &log), b("b", &log), c("c", &log);
  auto aCb = EventCallback::Bind(&a, &Listener::OnEventAndAct);
  // The lambda captures aCb by reference, so aCb has to stay alive until the raises are over.
  a.during = [&] { bus->UnRegister("E", aCb); };
  bus->Register("E", aCb);
  bus->Register("E", b.Callback());
  bus->Register("E", c.Callback());
  bus->InvokeEvent("E");
  // With a at 0, b at 1 and c at 2, removing a moves b to 0 while the dispatch goes on to position
  // 1, which is now c. The second raise starts from the shortened list and reaches b again.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  log.clear();
  bus->InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
}

TEST_F(EventSystemTest, AListenerAddedDuringDispatchIsCalledInIt) {
  Listener a("a", &log), late("late", &log);
  a.during = [&] { bus->Register("E", late.Callback()); };
  bus->Register("E", EventCallback::Bind(&a, &Listener::OnEventAndAct));
  bus->InvokeEvent("E");
  // The dispatch has to notice that the list grew while it was running; a length or copy taken at
  // the start would leave "late" out.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "late"}));
}

TEST_F(EventSystemTest, NullCallbacksAreStoredAndSkipped) {
  Listener a("a", &log);
  bus->Register("E", EventCallback());
  bus->Register("E", a.Callback());
  // The null entry counts as a listener, so the count can be higher than the number of calls made.
  EXPECT_EQ(bus->ListenerCount("E"), 2u);
  bus->InvokeEvent("E");
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventSystemTest, PayloadsReachListenersAndTheDefaultIsShared) {
  struct Sink {
    std::vector<IBaseEventData*> seen;
    int value = 0;
    void On(IBaseEventData* d) {
      seen.push_back(d);
      // The cast fails for the default payload, so value keeps its 7 through the later raises.
      if (auto* p = dynamic_cast<EventData<int, float>*>(d)) value = p->value0;
    }
  } sink;
  bus->Register("E", EventCallback::Bind(&sink, &Sink::On));
  EventData<int, float> payload(7, 1.5f);
  bus->InvokeEvent("E", &payload);
  EXPECT_EQ(sink.value, 7);
  bus->InvokeEvent("E");
  bus->InvokeEvent("E");
  ASSERT_EQ(sink.seen.size(), 3u);
  // Entry 0 is the explicit payload; entries 1 and 2 come from the bare raises and must be the
  // same object.
  EXPECT_EQ(sink.seen[1], sink.seen[2]);
  EXPECT_NE(dynamic_cast<EventData<>*>(sink.seen[1]), nullptr);
}

TEST_F(EventSystemTest, ExceptionsFromListenersReachTheSender) {
  struct Thrower {
    void On(IBaseEventData*) { throw std::runtime_error("boom"); }
  } t;
  Listener after("after", &log);
  bus->Register("E", EventCallback::Bind(&t, &Thrower::On));
  bus->Register("E", after.Callback());
  // The first listener's exception ends the dispatch, so the second, registered after it, is not
  // reached and the log stays empty.
  EXPECT_THROW(bus->InvokeEvent("E"), std::runtime_error);
  EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

// A key resolved before anyone listens, then listened to, left, and raised on a second bus:
// each raise hears exactly who the key-named raise would hear at that moment.
TEST_F(EventSystemTest, AResolvedKeyHearsWhoTheNamedKeyWouldHear) {
  Listener a("a", &log), b("b", &log);
  EventSystem::Handle handle;
  EventData<> data;
  // Raising through an unresolved handle for a key without listeners must not leave a counted
  // listener behind.
  bus->InvokeEvent(handle, "E", &data);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(bus->ListenerCount("E"), 0u);

  bus->Register("E", a.Callback());
  bus->Register("E", b.Callback());
  bus->InvokeEvent(handle, "E", &data);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();

  bus->UnRegister("E", a.Callback());
  bus->InvokeEvent(handle, "E", &data);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  log.clear();

  // The handle belongs to the first bus; another bus resolves it again for its own listeners.
  auto* other = Engine::GameObject::Create("EventSystem2")->AddComponent<EventSystem>();
  Listener c("c", &log);
  other->Register("E", c.Callback());
  other->InvokeEvent(handle, "E", &data);
  EXPECT_EQ(log, (std::vector<std::string>{"c"}));
  log.clear();
  // The handle was last used on the other bus, so coming back must find this bus's remaining
  // listener, b, and not c.
  bus->InvokeEvent(handle, "E", &data);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

}  // namespace
