/*
 * Checks scene events wired by name in prefab JSON: where their calls arrive, what happens to bad
 * wiring, and what a raise does when one of its calls changes the event. Each test writes a prefab
 * to the scratch assets, instantiates it and reads the event of its relay component; where calls
 * are run, the event is invoked directly, with no collision involved. The wired ZoneFlags methods
 * append to a static journal, which the tests compare. That journal and the onRewire hook outlive
 * a single test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZoneFlags.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "framework/CommonColliderEnter2D.h"
#include "framework/CommonTriggerStay2D.h"
#include "support/EngineFixture.h"

namespace {

using namespace GameCore;
using Engine::GameObject;
using RelayTests::ZoneFlags;

class SceneEventTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UseScratchAssets();
    // The prefabs below name their layers by these strings. Layers 9 and 10 become mask bits 512
    // and 1024, so the names must be set before a prefab is loaded.
    Engine::LayerMask::SetLayerName(9, "Ground");
    Engine::LayerMask::SetLayerName(10, "Prop");
    // Static, so entries from an earlier test in the same process would otherwise be compared as
    // well.
    ZoneFlags::journal.clear();
    ZoneFlags::onRewire = nullptr;
  }
  void TearDown() override {
    // A hook may capture locals of the test body by reference, and those are gone by now.
    ZoneFlags::onRewire = nullptr;
    EngineTest::TearDown();
  }
  // Null comes back after a recorded failure, so callers assert on the result before using it. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  GameObject* Load(const std::string& path) {
    GameObject* prefab = Engine::Resources::Load<GameObject>(path);
    EXPECT_NE(prefab, nullptr);
    return prefab ? Engine::Instantiate(*prefab) : nullptr;
  }
};

// The relay sits on the child while three of its calls target the root, so target paths start at
// the prefab's root and not at the relay's own object.
TEST_F(SceneEventTest, WiredCallsReachTheirCopyAndKeepTheirArguments) {
  WriteFile("Prefabs/Car.json", R"({
    "name": "Car",
    "components": [{"type": "RelayTests.ZoneFlags"}],
    "children": [{
      "name": "Wheel",
      "components": [{"type": "RelayTests.ZoneFlags"},
                     {"type": "GameCore.CommonColliderEnter2D", "_colliderMask": ["Ground", "Prop"],
                      "_colliderEnter2DEvent": [
                        {"target": "Car", "method": "RelayTests.ZoneFlags.SetGrounded", "argument": true},
                        {"target": "Car/Wheel", "method": "RelayTests.ZoneFlags.Ping"},
                        {"target": "Car", "method": "RelayTests.ZoneFlags.Hurt", "argument": 12.5},
                        {"target": "Car", "method": "RelayTests.ZoneFlags.Say", "argument": "done"}]}]
    }]
  })");
  GameObject* car = Load("Prefabs/Car");
  ASSERT_NE(car, nullptr);
  auto* relay = car->GetComponentInChildren<CommonColliderEnter2D>();
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->_colliderMask.value(), (1u << 9) | (1u << 10));
  ASSERT_EQ(relay->_colliderEnter2DEvent.calls.size(), 4u);

  std::vector<std::string> order;
  // Code listeners write to their own vector, so the journal shows the wired calls alone and the
  // vector's size tells later whether a copy took the listener along.
  relay->_colliderEnter2DEvent.AddListener(Callback<>::From([&] { order.push_back("code"); }));
  relay->_colliderEnter2DEvent.Invoke();
  EXPECT_TRUE(car->GetComponent<ZoneFlags>()->grounded);
  // "(Clone)" shows that the calls reached the instance; a call still bound to the prefab would
  // write plain "Car". Hurt casts its amount to int, so 12.5 is written as 12.
  EXPECT_EQ(ZoneFlags::journal,
            (std::vector<std::string>{"Car(Clone).grounded", "Wheel.ping", "Car(Clone).hurt 12", "done"}));
  EXPECT_EQ(order, (std::vector<std::string>{"code"}));

  // A copy of the copy is wired to itself, and code listeners stay behind.
  ZoneFlags::journal.clear();
  GameObject* second = Engine::Instantiate(*car);
  // Without a new name the journal could not tell this copy from the one it was made from.
  second->SetName("Second");
  second->GetComponentInChildren<CommonColliderEnter2D>()->_colliderEnter2DEvent.Invoke();
  EXPECT_EQ(ZoneFlags::journal.front(), "Second.grounded");
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(SceneEventTest, BrokenWiringIsReportedAndSkipped) {
  WriteFile("Prefabs/Zone.json", R"({
    "name": "Zone",
    "components": [{"type": "RelayTests.ZoneFlags"},
                   {"type": "GameCore.CommonTriggerStay2D", "_triggerMask": 512,
                    "_onTriggerStay2DEvent": [
                      {"target": "Zone", "method": "RelayTests.ZoneFlags.Fly"},
                      {"target": "Zone", "method": "RelayTests.ZoneFlags.SetGrounded", "argument": "yes"},
                      {"target": "Zone/Bare", "method": "RelayTests.ZoneFlags.Ping"},
                      {"target": "Zone", "method": "RelayTests.ZoneFlags.SetGrounded", "argument": true}]}],
    "children": [{"name": "Bare"}]
  })");
  // Must exist before the load, because some of the faults are reported while the prefab is read.
  TestSupport::LogCapture logs;
  GameObject* zone = Load("Prefabs/Zone");
  ASSERT_NE(zone, nullptr);
  // Looked for before the event is raised, so loading alone has to report an unknown method.
  EXPECT_TRUE(logs.Contains("no scene event method \"RelayTests.ZoneFlags.Fly\""));
  auto* relay = zone->GetComponent<CommonTriggerStay2D>();
  // A mask may also be given as a plain number: 512 is 1 << 9, the bit of "Ground".
  EXPECT_EQ(relay->_triggerMask.value(), 512u);
  relay->_onTriggerStay2DEvent.Invoke();
  EXPECT_TRUE(logs.Contains("bad argument \"yes\" for \"RelayTests.ZoneFlags.SetGrounded\""));
  EXPECT_TRUE(logs.Contains("\"Bare\" has no component for \"RelayTests.ZoneFlags.Ping\""));
  // The good call still runs.
  EXPECT_EQ(ZoneFlags::journal, (std::vector<std::string>{"Zone(Clone).grounded"}));

  // A destroyed target is passed over quietly.
  ZoneFlags::journal.clear();
  Engine::Destroy(zone->GetComponent<ZoneFlags>());
  // One frame lets the destruction take effect before the event is raised again.
  Frames(1);
  relay->_onTriggerStay2DEvent.Invoke();
  EXPECT_TRUE(ZoneFlags::journal.empty());
}

// A call that rewires its own event, or raises it again, changes only the raises that
// start after it: the raise under way finishes the list it began with, at every depth.
TEST_F(SceneEventTest, ACallThatRewiresOrRaisesItsOwnEventLeavesTheRaiseUnderWayAsItBegan) {
  WriteFile("Prefabs/Relay.json", R"({
    "name": "Relay",
    "components": [{"type": "RelayTests.ZoneFlags"},
                   {"type": "GameCore.CommonColliderEnter2D",
                    "_colliderEnter2DEvent": [
                      {"target": "Relay", "method": "RelayTests.ZoneFlags.Say", "argument": "first"},
                      {"target": "Relay", "method": "RelayTests.ZoneFlags.Rewire"},
                      {"target": "Relay", "method": "RelayTests.ZoneFlags.Say", "argument": "last"}]}]
  })");
  GameObject* relayObject = Load("Prefabs/Relay");
  ASSERT_NE(relayObject, nullptr);
  SceneEvent& event = relayObject->GetComponent<CommonColliderEnter2D>()->_colliderEnter2DEvent;
  ASSERT_EQ(event.calls.size(), 3u);
  // A copy, since its argument is changed without touching the wired call, and since assign()
  // below overwrites the element a reference would point to.
  SceneEvent::PersistentCall say = event.calls.front();
  say.argument = "inner";
  int raises = 0;
  ZoneFlags::onRewire = [&] {
    // The first time: the list is swapped for a single call and raised again from inside.
    if (raises++ > 0) return;
    event.calls.assign(1, say);
    event.Invoke();
  };
  // Traced: "first" is written, Rewire swaps the list and raises it, which writes "inner", then
  // the outer raise goes on to "last" although the event no longer holds that call.
  event.Invoke();
  EXPECT_EQ(ZoneFlags::journal, (std::vector<std::string>{"first", "inner", "last"}));

  // The next raise sees only the new wiring; raising it many times keeps to it.
  ZoneFlags::journal.clear();
  // The hook is still set, but the new list has no Rewire call that could reach it.
  for (int i = 0; i < 3; ++i) event.Invoke();
  EXPECT_EQ(ZoneFlags::journal, (std::vector<std::string>{"inner", "inner", "inner"}));
}

// An unknown layer costs only its own bit, so the mask is still 512 from "Ground". A call without
// a method leaves the event empty, yet the component itself is created.
TEST_F(SceneEventTest, AFieldOfTheWrongShapeKeepsItsDefaultAndTheRestLoads) {
  WriteFile("Prefabs/Odd.json", R"({
    "name": "Odd",
    "components": [{"type": "GameCore.CommonColliderEnter2D", "_colliderMask": ["Ground", "Nowhere"],
                    "_colliderEnter2DEvent": [{"target": "Odd"}]}]
  })");
  TestSupport::LogCapture logs;
  GameObject* odd = Load("Prefabs/Odd");
  ASSERT_NE(odd, nullptr);
  auto* relay = odd->GetComponent<CommonColliderEnter2D>();
  EXPECT_TRUE(relay->_colliderEnter2DEvent.calls.empty());
  EXPECT_EQ(relay->_colliderMask.value(), 1u << 9);
  EXPECT_TRUE(logs.Contains("unknown layer \"Nowhere\""));
  EXPECT_TRUE(logs.Contains("a call needs a \"target\" and a \"method\""));
}

}  // namespace
