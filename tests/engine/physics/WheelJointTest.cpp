#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Mathf.h"
#include "engine/physics/WheelJoint2D.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// A 10 kg box on two 1 kg wheels hung below it, wheels as children like the car templates.
struct Cart {
  GameObject* chassis;
  Rigidbody2D* body;
  Rigidbody2D* wheels[2];
  WheelJoint2D* joints[2];
};

Cart MakeCart(float frequency = 4) {
  Cart cart{};
  cart.chassis = GameObject::Create("Cart");
  cart.chassis->transform()->SetPosition({0, 1});
  cart.chassis->AddComponent<BoxCollider2D>()->SetSize({2, 0.4f});
  cart.body = cart.chassis->AddComponent<Rigidbody2D>();
  cart.body->SetMass(10);
  const float xs[2] = {-0.7f, 0.7f};
  for (int i = 0; i < 2; ++i) {
    GameObject* wheel = GameObject::Create(i == 0 ? "BackWheel" : "FrontWheel");
    wheel->transform()->SetParent(cart.chassis->transform(), false);
    wheel->transform()->SetLocalPosition({xs[i], -0.5f});
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    cart.wheels[i] = wheel->AddComponent<Rigidbody2D>();
    cart.wheels[i]->SetMass(1);
    WheelJoint2D* joint = cart.chassis->AddComponent<WheelJoint2D>();
    joint->SetAnchor({xs[i], -0.5f});
    joint->SetConnectedBody(cart.wheels[i]);
    joint->SetSuspension({0.7f, frequency, 90});
    joint->SetUseMotor(true);
    joint->SetMotor({0, 0});
    cart.joints[i] = joint;
  }
  return cart;
}

void SetMotors(Cart& cart, float speed, float torque) {
  for (WheelJoint2D* j : cart.joints) j->SetMotor({speed, torque});
}

using WheelJointTest = TestSupport::EngineTest;

TEST_F(WheelJointTest, MotorDrivesTheCartForwardAndAHeldMotorStopsIt) {
  MakeGround(0, 200);
  Cart cart = MakeCart();
  EXPECT_TRUE(cart.joints[0]->isConnected());
  EXPECT_NEAR(cart.joints[0]->connectedAnchor().x, 0.0f, 1e-4f);
  EXPECT_NEAR(cart.joints[0]->connectedAnchor().y, 0.0f, 1e-4f);
  Frames(60);  // settle
  const float start = cart.body->position().x;
  // Positive speeds turn the wheels clockwise: a car facing right goes forward.
  SetMotors(cart, 360, 200);
  Frames(120);
  const float rolling = 2 * Mathf::PI * 0.4f;  // one turn a second, no slip
  EXPECT_GT(cart.body->position().x - start, 2.0f);
  EXPECT_NEAR(cart.body->velocity().x, rolling, rolling * 0.1f);
  EXPECT_NEAR(cart.joints[1]->jointSpeed(), 360.0f, 20.0f);
  EXPECT_LT(cart.wheels[1]->angularVelocity(), -300.0f);
  // The wheels' transforms stay on their bodies while the parent moves too.
  for (Rigidbody2D* wheel : cart.wheels) {
    EXPECT_NEAR(wheel->transform()->position().x, wheel->position().x, 1e-3f);
    EXPECT_NEAR(wheel->transform()->position().y, wheel->position().y, 1e-3f);
  }

  // Speed 0 with a strong motor holds the wheels: the cart skids to a stop and stays.
  SetMotors(cart, 0, 10000);
  Frames(90);
  EXPECT_NEAR(cart.body->velocity().x, 0.0f, 0.05f);
  const float stopped = cart.body->position().x;
  Frames(60);
  EXPECT_NEAR(cart.body->position().x, stopped, 0.01f);
  EXPECT_NEAR(cart.joints[0]->jointSpeed(), 0.0f, 1.0f);
}

TEST_F(WheelJointTest, BackwardSpeedReversesAndWeakTorqueCannotClimb) {
  MakeGround(0, 200);
  Cart cart = MakeCart();
  Frames(30);
  SetMotors(cart, -360, 200);
  Frames(90);
  EXPECT_LT(cart.body->velocity().x, -1.5f);
  // Nearly no torque: the wheels spin free and nothing pushes the cart.
  Cart idle = MakeCart();
  idle.chassis->transform()->SetPosition({50, 1});
  Frames(30);
  SetMotors(idle, 720, 0.01f);
  Frames(60);
  EXPECT_NEAR(idle.body->velocity().x, 0.0f, 0.05f);
}

TEST_F(WheelJointTest, SuspensionFrequencyChangeIsFelt) {
  MakeGround(0, 200);
  Cart cart = MakeCart(2);
  Frames(180);
  // Static sag of a spring tuned by frequency: m g / (2 k), k = m_eff (2 pi f)^2 with
  // the wheel and body masses combined as Box2D does.
  const float mEff = 10.0f * 1.0f / 11.0f;
  auto sag = [&](float f) { return 10 * 9.81f / 2 / (mEff * std::pow(2 * Mathf::PI * f, 2.0f)); };
  const float soft = cart.joints[0]->jointTranslation();
  EXPECT_NEAR(soft, sag(2), sag(2) * 0.2f);
  const float lowY = cart.body->position().y;
  for (WheelJoint2D* j : cart.joints) j->SetSuspension({0.7f, 8, 90});
  Frames(120);
  EXPECT_NEAR(cart.joints[0]->jointTranslation(), sag(8), 0.02f);
  EXPECT_NEAR(cart.body->position().y - lowY, sag(2) - sag(8), sag(2) * 0.2f);
  // No frequency at all: a rigid axle.
  for (WheelJoint2D* j : cart.joints) j->SetSuspension({0.7f, 0, 90});
  Frames(60);
  EXPECT_NEAR(cart.joints[0]->jointTranslation(), 0.0f, 0.01f);
}

TEST_F(WheelJointTest, LosingTheWheelBreaksTheJointWithoutAnchoringToTheWorld) {
  MakeGround(0, 200);
  Cart cart = MakeCart();
  Frames(10);
  Destroy(cart.wheels[1]->gameObject());
  Frames(2);
  EXPECT_FALSE(cart.joints[1]->isConnected());
  EXPECT_TRUE(cart.joints[0]->isConnected());
  // The cart is not held in the air by a joint to the world: it tips onto the ground.
  Frames(120);
  EXPECT_GT(std::fabs(cart.body->rotation()), 5.0f);
}

TEST_F(WheelJointTest, JointWaitsForItsBodiesAndFollowsReactivation) {
  MakeGround(0, 200);
  Cart cart = MakeCart();
  Frames(10);
  cart.chassis->SetActive(false);
  EXPECT_FALSE(cart.joints[0]->isConnected());
  cart.chassis->SetActive(true);
  Frames(1);
  EXPECT_TRUE(cart.joints[0]->isConnected());
  EXPECT_TRUE(cart.joints[1]->isConnected());
  cart.joints[0]->SetEnabled(false);
  EXPECT_FALSE(cart.joints[0]->isConnected());
}

}  // namespace
