#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Time.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// Remembers what game code sees of the transform during Update.
class Watcher : public Behaviour {
 public:
  float seenX = 0;
  void Update() override { seenX = transform()->position().x; }
};

class InterpolationTest : public TestSupport::EngineTest {
 protected:
  // A body gliding right at 6 units a second: 0.1 per step.
  Rigidbody2D* MakeGlider(RigidbodyInterpolation2D mode) {
    GameObject* go = MakeBall("Glider", {0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetDrag(0);
    rb->SetVelocity({6, 0});
    rb->SetInterpolation(mode);
    watcher = go->AddComponent<Watcher>();
    return rb;
  }
  Watcher* watcher = nullptr;
};

TEST_F(InterpolationTest, HalfwayThroughAStepTheTransformShowsTheMiddlePose) {
  Rigidbody2D* rb = MakeGlider(RigidbodyInterpolation2D::Interpolate);
  const float half = 1.0f / 120.0f;
  Frames(4, half);  // two steps
  ASSERT_NEAR(rb->position().x, 0.2f, 1e-4f);
  // This frame runs no step: game time is half a step past the last physics state.
  Frames(1, half);
  EXPECT_NEAR(Time::fixedStepAlpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 0.2f, 1e-4f);  // the physics pose
  EXPECT_NEAR(rb->transform()->position().x, 0.15f, 1e-4f);  // halfway from 0.1 to 0.2
  EXPECT_NEAR(watcher->seenX, 0.15f, 1e-4f);  // and so saw Update
  // A frame with a step: alpha 0 shows the previous physics state.
  Frames(1, half);
  EXPECT_NEAR(rb->position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(rb->transform()->position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(watcher->seenX, 0.2f, 1e-4f);
}

TEST_F(InterpolationTest, WithoutInterpolationTheTransformIsThePhysicsPose) {
  Rigidbody2D* rb = MakeGlider(RigidbodyInterpolation2D::None);
  Frames(5, 1.0f / 120.0f);
  EXPECT_NEAR(rb->transform()->position().x, rb->position().x, 1e-6f);
  EXPECT_NEAR(watcher->seenX, rb->position().x, 1e-6f);
}

TEST_F(InterpolationTest, CodeMovingAnInterpolatedBodyTeleportsItWithoutASlide) {
  Rigidbody2D* rb = MakeGlider(RigidbodyInterpolation2D::Interpolate);
  Frames(3, 1.0f / 120.0f);
  rb->transform()->SetPosition({50, 0});
  Frames(1, 1.0f / 120.0f);
  EXPECT_NEAR(rb->position().x, 50.0f, 0.11f);
  EXPECT_NEAR(rb->transform()->position().x, 50.0f, 0.11f);
  EXPECT_GE(rb->transform()->position().x, 50.0f);
  Frames(2, 1.0f / 120.0f);
  EXPECT_GT(rb->transform()->position().x, 50.0f);
  EXPECT_LT(rb->transform()->position().x, rb->position().x + 1e-4f);
}

TEST_F(InterpolationTest, ChildBodyUnderAnInterpolatedParentKeepsItsOwnPose) {
  Rigidbody2D* parent = MakeGlider(RigidbodyInterpolation2D::Interpolate);
  GameObject* child = MakeBall("Rider", {0, 5});
  auto* rider = child->GetComponent<Rigidbody2D>();
  rider->SetGravityScale(0);
  child->transform()->SetParent(parent->transform());
  Frames(7, 1.0f / 120.0f);
  // The parent's transform lags its body; the child's must not drift with it.
  EXPECT_NEAR(child->transform()->position().x, rider->position().x, 1e-4f);
  EXPECT_NEAR(rider->position().x, 0.0f, 1e-4f);
}

}  // namespace
