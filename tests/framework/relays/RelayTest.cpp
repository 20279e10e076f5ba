/*
 * Drives the contact and trigger relays through simulated physics. A relay sits on an object with
 * a collider, compares the other party's layer with its mask and, on a match, raises a wired scene
 * event and a code event. Balls fall onto an edge or through a trigger box while the tests run
 * frames and look at what listeners recorded. One test wires the scene events from a JSON prefab
 * instead of code, and the last checks the kinetic energy helper that contact listeners use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ZoneFlags.h"
#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/CommonColliderEnter2D.h"
#include "framework/CommonColliderExit2D.h"
#include "framework/CommonColliderStay2D.h"
#include "framework/CommonTriggerEnter2D.h"
#include "framework/CommonTriggerExit2D.h"
#include "framework/CommonTriggerStay2D.h"
#include "framework/MathfHerlper.h"
#include "support/EngineFixture.h"

namespace {

using namespace GameCore;
using Engine::GameObject;
using Engine::Vector2;

// Layer numbers, which are also bit positions in a mask: layer 9 is 1 << 9 = 512. The cart prefab
// below repeats kPlayer as a literal 8, so the two must change together.
constexpr int kPlayer = 8;
constexpr int kGround = 9;
constexpr int kProp = 10;

class RelayTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Masks built from names, here and in the prefab, depend on these registrations, so they come
    // before any object is made.
    Engine::LayerMask::SetLayerName(kPlayer, "Player");
    Engine::LayerMask::SetLayerName(kGround, "Ground");
    Engine::LayerMask::SetLayerName(kProp, "Prop");
  }
  static GameObject* Ground(int layer = kGround) {
    GameObject* go = GameObject::Create("Ground");
    go->SetLayer(layer);
    go->AddComponent<Engine::EdgeCollider2D>()->SetPoints({{-50, 0}, {50, 0}});
    return go;
  }
  // A ball resting half a unit above the ground, falling onto it within a few frames.
  static GameObject* Ball(const char* name = "Ball", float height = 1.0f) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(kPlayer);
    go->transform()->SetPosition({0, height});
    go->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.5f);
    go->AddComponent<Engine::Rigidbody2D>()->SetMass(2);
    return go;
  }
  // Ends a resting contact by moving the body away. Zeroing the velocity makes the next fall start
  // from rest, and the landing that follows counts as a new contact.
  static void Lift(GameObject* ball) {
    auto* rb = ball->GetComponent<Engine::Rigidbody2D>();
    rb->SetPosition({0, 5});
    rb->SetVelocity({0, 0});
  }
};

// The other party's object of every contact the relays passed on.
struct Heard {
  std::vector<std::string> enters, stays, exits;
  // A contact without a collider is still recorded, as "?", so it shows up in the comparison
  // instead of crashing the test.
  static std::string OtherOf(const Engine::Collision2D& c) {
    return c.collider ? c.collider->gameObject()->name() : "?";
  }
};

TEST_F(RelayTest, ContactRelaysPassOnBeginStayAndEndWithTheOtherObject) {
  Ground();
  GameObject* ball = Ball();
  auto* enter = ball->AddComponent<CommonColliderEnter2D>();
  auto* stay = ball->AddComponent<CommonColliderStay2D>();
  auto* exit = ball->AddComponent<CommonColliderExit2D>();
  for (Engine::LayerMask* mask : {&enter->_colliderMask, &stay->_colliderMask, &exit->_colliderMask})
    *mask = Engine::LayerMask::GetMask({"Ground"});
  Heard heard;
  // Energy is never negative, so a final 0 proves that the listener ran and wrote it.
  float otherEnergy = -1;
  enter->OnColliderEnter2DEvent += Callback<const Engine::Collision2D&>::From([&](const Engine::Collision2D& c) {
    heard.enters.push_back(Heard::OtherOf(c));
    otherEnergy = MathfHerlper::GetRigidbodyKineticEnergy(c.rigidbody.get());
  });
  stay->OnColliderStay2DEvent += Callback<const Engine::Collision2D&>::From(
      [&](const Engine::Collision2D& c) { heard.stays.push_back(Heard::OtherOf(c)); });
  exit->OnColliderExit2DEvent += Callback<const Engine::Collision2D&>::From(
      [&](const Engine::Collision2D& c) { heard.exits.push_back(Heard::OtherOf(c)); });

  Frames(40);
  EXPECT_EQ(heard.enters, (std::vector<std::string>{"Ground"}));
  // A lower bound, since the exact number depends on the step in which the ball lands.
  EXPECT_GT(heard.stays.size(), 10u);
  EXPECT_TRUE(heard.exits.empty());
  // The ground has no body: its side of a crash weighs nothing.
  EXPECT_EQ(otherEnergy, 0);

  Lift(ball);
  Frames(2);
  EXPECT_EQ(heard.exits, (std::vector<std::string>{"Ground"}));
  // Taken after the exit: two more frames must add no stay.
  const size_t stays = heard.stays.size();
  Frames(2);
  EXPECT_EQ(heard.stays.size(), stays);
}

// A relay listens for its own contact callback alone: the engine delivers a callback
// (a Stay every step of a resting contact) only to the behaviours whose type overrides it.
TEST_F(RelayTest, EachRelayListensOnlyForItsOwnContactCallback) {
  namespace C = Engine::Callbacks;
  // Cuts the comparison down to contact callbacks, so a relay may override others without failing.
  // Comparing for equality, not just testing the bit, catches a relay that overrides a second
  // contact callback.
  constexpr std::uint32_t kContacts = C::kCollisionEnter | C::kCollisionStay | C::kCollisionExit | C::kTriggerEnter |
                                      C::kTriggerStay | C::kTriggerExit;
  GameObject* ball = Ball();
  const std::vector<std::pair<Engine::Component*, std::uint32_t>> relays = {
      {ball->AddComponent<CommonColliderEnter2D>(), C::kCollisionEnter},
      {ball->AddComponent<CommonColliderStay2D>(), C::kCollisionStay},
      {ball->AddComponent<CommonColliderExit2D>(), C::kCollisionExit},
      {ball->AddComponent<CommonTriggerEnter2D>(), C::kTriggerEnter},
      {ball->AddComponent<CommonTriggerStay2D>(), C::kTriggerStay},
      {ball->AddComponent<CommonTriggerExit2D>(), C::kTriggerExit},
  };
  for (const auto& [relay, own] : relays) EXPECT_EQ(relay->callbacks() & kContacts, own);
}

TEST_F(RelayTest, OnlyLayersOfTheMaskPassAndReachBothEvents) {
  struct Case {
    const char* name;
    int groundLayer;
    unsigned int mask;
    bool passes;
  };
  // The third case holds the ball's own layer 8 but not the ground's 9, which shows that the relay
  // tests the other object's layer and not its own.
  const Case cases[] = {
      {"ground in the mask", kGround, 1u << kGround, true},
      {"ground among others", kGround, (1u << kProp) | (1u << kGround) | 1u, true},
      {"other layers only", kGround, (1u << kProp) | (1u << kPlayer), false},
      {"empty mask", kGround, 0, false},
      {"prop layer in the mask", kProp, 1u << kProp, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the objects of the previous case, whose ball and ground would otherwise take part in
    // this one. The masks are given as bits, so the cases need no layer names after the reset.
    Engine::Runtime::Reset();
    Ground(c.groundLayer);
    GameObject* ball = Ball();
    auto* relay = ball->AddComponent<CommonColliderEnter2D>();
    relay->_colliderMask = Engine::LayerMask(c.mask);
    int sceneCalls = 0, codeCalls = 0;
    std::vector<std::string> order;
    // The scene event passes no arguments, while the code event hands over the collision. One
    // contact raises both, the scene event first.
    relay->_colliderEnter2DEvent.AddListener(Callback<>::From([&] {
      ++sceneCalls;
      order.push_back("scene");
    }));
    relay->OnColliderEnter2DEvent += Callback<const Engine::Collision2D&>::From([&](const Engine::Collision2D&) {
      ++codeCalls;
      order.push_back("code");
    });
    Frames(40);
    EXPECT_EQ(sceneCalls, c.passes ? 1 : 0);
    EXPECT_EQ(codeCalls, c.passes ? 1 : 0);
    if (c.passes) {
      EXPECT_EQ(order, (std::vector<std::string>{"scene", "code"}));
    }
  }
}

TEST_F(RelayTest, AnUnwiredRelayDoesNothing) {
  Ground();
  GameObject* ball = Ball();
  ball->AddComponent<CommonColliderEnter2D>();
  ball->AddComponent<CommonColliderStay2D>();
  // Captures from here on, so the log lines checked are those written while the ball falls and
  // lands.
  TestSupport::LogCapture logs;
  Frames(40);
  EXPECT_TRUE(logs.lines.empty());
  // The centre starts at 1 and rests near the radius, 0.5. Without this check an empty log could
  // simply mean that no contact took place.
  EXPECT_LT(ball->transform()->position().y, 0.6f);  // it did land
}

TEST_F(RelayTest, SubscribersCanComeAndGoDuringPlay) {
  Ground();
  GameObject* ball = Ball();
  auto* relay = ball->AddComponent<CommonColliderEnter2D>();
  int calls = 0;
  auto count = Callback<const Engine::Collision2D&>::From([&](const Engine::Collision2D&) { ++calls; });
  relay->OnColliderEnter2DEvent += count;
  relay->OnColliderEnter2DEvent += count;
  Frames(40);
  EXPECT_EQ(calls, 2);  // one contact, heard twice

  // Removes one of the two equal subscriptions, so the next landing adds one call: 2 + 1 = 3.
  relay->OnColliderEnter2DEvent -= count;
  Lift(ball);
  // A fall from height 5 takes longer than the first one from 1, hence more frames than the 40
  // above.
  Frames(60);
  EXPECT_EQ(calls, 3);

  relay->OnColliderEnter2DEvent -= count;
  Lift(ball);
  Frames(60);
  EXPECT_EQ(calls, 3);
}

TEST_F(RelayTest, AWheelRelayOnAChildColliderFlagsItsCar) {
  // The car's wheel feeds the car's ground flag through wired events, as the car
  // templates do it.
  UseScratchAssets();
  // The collider and its relays sit on the wheel, while the body and the flag sit on the cart.
  // Each event names its target object, the method and the fixed argument to pass: true on
  // touching the ground, false on leaving it.
  WriteFile("Prefabs/Cart.json", R"({
    "name": "Cart", "layer": 8, "transform": {"position": [0, 1.2]},
    "components": [{"type": "Engine.Rigidbody2D", "mass": 3}, {"type": "RelayTests.ZoneFlags"}],
    "children": [{
      "name": "Wheel", "layer": 8,
      "components": [
        {"type": "Engine.CircleCollider2D", "radius": 0.5},
        {"type": "GameCore.CommonColliderEnter2D", "_colliderMask": ["Ground"],
         "_colliderEnter2DEvent": [{"target": "Cart", "method": "RelayTests.ZoneFlags.SetGrounded", "argument": true}]},
        {"type": "GameCore.CommonColliderExit2D", "_colliderMask": ["Ground"],
         "_colliderExit2DEvent": [{"target": "Cart", "method": "RelayTests.ZoneFlags.SetGrounded", "argument": false}]}]
    }]
  })");
  Ground();
  // The path is relative to the assets and leaves out the .json extension.
  GameObject* prefab = Engine::Resources::Load<GameObject>("Prefabs/Cart");
  ASSERT_NE(prefab, nullptr);
  // The journal is static and may hold entries from earlier tests, so it is emptied before the
  // cart exists.
  RelayTests::ZoneFlags::journal.clear();
  GameObject* cart = Engine::Instantiate(*prefab);
  auto* flags = cart->GetComponent<RelayTests::ZoneFlags>();
  ASSERT_NE(flags, nullptr);
  Frames(60);
  EXPECT_TRUE(flags->grounded);
  // The name with "(Clone)" shows that the event reached the new cart and not the prefab it was
  // copied from.
  EXPECT_EQ(RelayTests::ZoneFlags::journal, (std::vector<std::string>{"Cart(Clone).grounded"}));

  auto* rb = cart->GetComponent<Engine::Rigidbody2D>();
  rb->SetPosition({0, 5});
  rb->SetVelocity({0, 0});
  // Long enough for the contact to end, but too short for the cart to land again, so the flag is
  // seen cleared.
  Frames(2);
  EXPECT_FALSE(flags->grounded);
  Frames(60);
  EXPECT_TRUE(flags->grounded);
  EXPECT_EQ(RelayTests::ZoneFlags::journal,
            (std::vector<std::string>{"Cart(Clone).grounded", "Cart(Clone).airborne", "Cart(Clone).grounded"}));
}

TEST_F(RelayTest, TriggerRelaysPassOnTheColliderThatEntersStaysAndLeaves) {
  // A finish line the ball falls through.
  GameObject* line = GameObject::Create("FinishLine");
  line->transform()->SetPosition({0, 0});
  auto* box = line->AddComponent<Engine::BoxCollider2D>();
  // Covers x from -2 to 2 and y from -0.5 to 0.5, so both falling balls pass through it. There is
  // no ground in this test, so they drop out below and cause an exit.
  box->SetSize({4, 1});
  box->SetIsTrigger(true);
  auto* enter = line->AddComponent<CommonTriggerEnter2D>();
  auto* stay = line->AddComponent<CommonTriggerStay2D>();
  auto* exit = line->AddComponent<CommonTriggerExit2D>();
  enter->_triggerMask = stay->_triggerMask = exit->_triggerMask = Engine::LayerMask::GetMask({"Player"});
  std::vector<std::string> heard;
  int stays = 0;
  enter->OnTriggerEnter2DEvent += Callback<Engine::Collider2D&>::From(
      [&](Engine::Collider2D& other) { heard.push_back("enter:" + other.gameObject()->name()); });
  stay->OnTriggerStayEvent += Callback<Engine::Collider2D&>::From([&](Engine::Collider2D&) { ++stays; });
  exit->OnTriggerExit2DEvent += Callback<Engine::Collider2D&>::From(
      [&](Engine::Collider2D& other) { heard.push_back("exit:" + other.gameObject()->name()); });
  // A prop falls through too, but the mask lets only the player by.
  GameObject* prop = Ball("Crate", 3);
  // Ball puts everything on the player layer at x = 0, so the crate has to be moved to its own
  // layer and aside before the first frame.
  prop->SetLayer(kProp);
  prop->transform()->SetPosition({1, 3});
  Ball("Ball", 3);

  Frames(90);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
  // The number of stays depends on how many steps the ball spends inside, so it is not fixed here.
  EXPECT_GT(stays, 0);
}

TEST_F(RelayTest, KineticEnergyOfBodies) {
  GameObject* ball = Ball("Ball", 10);
  auto* rb = ball->GetComponent<Engine::Rigidbody2D>();
  // Without gravity the velocity stays as set, even over the frame that is run further down.
  rb->SetGravityScale(0);
  rb->SetVelocity({3, 4});
  EXPECT_FLOAT_EQ(MathfHerlper::GetRigidbodyKineticEnergy(rb), 25);  // 2 units of mass at (3, 4)
  rb->SetMass(0.5f);
  rb->SetVelocity({-2, 0});
  Frames(1);
  // Half the mass times the squared speed: 0.5 * 0.5 * 4 = 1. The sign of the velocity drops out.
  EXPECT_FLOAT_EQ(MathfHerlper::GetRigidbodyKineticEnergy(rb), 1);
  EXPECT_EQ(MathfHerlper::GetRigidbodyKineticEnergy(nullptr), 0);
}

}  // namespace
