/*
 * Checks what physics queries report about a small scene: a ground line at height 0 and a static
 * one-unit crate hanging above it. The fixture rebuilds both before each test and puts them on
 * separate layers, so that a mask can pick out either. Rays and overlaps are asked straight after
 * set-up, while the tests that rescale or drop something run frames first to let the physics step
 * catch up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics2D.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

class QueryTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LayerMask::SetLayerName(9, "Ground");
    LayerMask::SetLayerName(10, "Prop");
    ground = MakeGround();
    ground->SetLayer(9);
    crate = GameObject::Create("Crate");
    // Placed before the collider is added: a static collider moved afterwards stays where it was
    // until the next step, and most queries here run before any frame.
    crate->transform()->SetPosition({0, 3});
    crate->AddComponent<BoxCollider2D>();
    crate->SetLayer(10);
  }
  GameObject* ground = nullptr;
  GameObject* crate = nullptr;
};

TEST_F(QueryTest, RayFindsTheNearestColliderOnTheMaskedLayers) {
  RaycastHit2D any = Physics2D::Raycast({0, 10}, {0, -1});
  ASSERT_TRUE(any);
  EXPECT_EQ(any.collider.get(), crate->GetComponent<Collider2D>());
  // The crate spans heights 2.5 to 3.5, so a ray from 10 meets its top after 6.5 units.
  EXPECT_NEAR(any.point.y, 3.5f, 0.02f);
  EXPECT_NEAR(any.distance, 6.5f, 0.02f);
  EXPECT_NEAR(any.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(any.rigidbody.get(), nullptr);

  // The camera's question: how high above the ground, whatever is in between.
  RaycastHit2D down = Physics2D::Raycast({0, 10}, {0, -1}, 1000, LayerMask::GetMask({"Ground"}));
  ASSERT_TRUE(down);
  EXPECT_EQ(down.collider.get(), ground->GetComponent<Collider2D>());
  EXPECT_NEAR(down.distance, 10.0f, 0.02f);
  // The fraction is of the full ray length: 10 units out of 1000.
  EXPECT_NEAR(down.fraction, 0.01f, 1e-4f);

  // Too short, or pointing away.
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 5, LayerMask::GetMask({"Ground"})));
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, 1}));
  // A direction of zero length counts as a miss, and so does an empty mask.
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, 0}));
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 1000, LayerMask(0)));
}

TEST_F(QueryTest, TriggersAreSeenUnlessQueriesSkipThem) {
  crate->GetComponent<Collider2D>()->SetIsTrigger(true);
  EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}).collider.get(), crate->GetComponent<Collider2D>());
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}).collider.get(), ground->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
}

TEST_F(QueryTest, OverlapsFindCollidersAroundAPoint) {
  GameObject* ball = MakeBall("Ball", {3, 3});
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 3.2f}), crate->GetComponent<Collider2D>());
  // This point lies 1 unit from both the crate's right side (0.5) and the ball's left side (2.5),
  // so radius 0.25 reaches neither and 1.2 reaches both.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 3}), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 3}, 0.25f), nullptr);
  auto near = Physics2D::OverlapCircleAll({1.5f, 3}, 1.2f);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_NE(std::find(near.begin(), near.end(), ball->GetComponent<Collider2D>()), near.end());
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 3}, 1.2f, LayerMask::GetMask({"Prop"})),
            crate->GetComponent<Collider2D>());
}

TEST_F(QueryTest, BoundsAndClosestPointFollowTheShapeAndScale) {
  auto* box = crate->GetComponent<BoxCollider2D>();
  Bounds2D b = box->bounds();
  EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 3.0f, 1e-4f);
  EXPECT_NEAR(b.size.x, 1.0f, 0.03f);  // plus the polygon skin
  crate->transform()->SetLocalScale({2, 1, 1});
  box->SetOffset({0.5f, 0});
  Frames(1);  // a static collider follows its transform at the next step
  b = box->bounds();
  // The offset is scaled with the object: 0.5 times 2 puts the centre at 1, and the doubled width
  // then spans x from 0 to 2.
  EXPECT_NEAR(b.center.x, 1.0f, 1e-3f);
  EXPECT_NEAR(b.size.x, 2.0f, 0.03f);
  EXPECT_NEAR(b.max().x, 2.0f, 0.02f);
  EXPECT_TRUE(b.Contains({1.9f, 3.4f}));
  // Nearest point of the collider itself, and of its box.
  Vector2 p = box->ClosestPoint({5, 3});
  EXPECT_NEAR(p.x, 2.0f, 0.02f);
  EXPECT_NEAR(p.y, 3.0f, 1e-3f);
  // A point already inside the collider comes back unchanged.
  EXPECT_EQ(box->ClosestPoint({1, 3}), Vector2(1, 3));
  Vector2 q = b.ClosestPoint({5, 10});
  EXPECT_NEAR(q.x, b.max().x, 1e-5f);
  EXPECT_NEAR(q.y, b.max().y, 1e-5f);
  // A disabled collider has no extent.
  box->SetEnabled(false);
  EXPECT_FALSE(box->isAttached());
  EXPECT_EQ(box->bounds().size, Vector3());
}

TEST_F(QueryTest, TouchingIsKnownPerColliderAndPerBody) {
  // The box starts with its underside 0.1 above the ground, so there is no contact until it has
  // fallen.
  GameObject* box = MakeBox("Box", {0, 0.6f});
  auto* rb = box->GetComponent<Rigidbody2D>();
  auto* groundCollider = ground->GetComponent<Collider2D>();
  auto* boxCollider = box->GetComponent<Collider2D>();
  EXPECT_FALSE(rb->IsTouching(*groundCollider));
  Frames(30);
  EXPECT_TRUE(rb->IsTouching(*groundCollider));
  EXPECT_TRUE(boxCollider->IsTouching(*groundCollider));
  EXPECT_TRUE(groundCollider->IsTouching(*boxCollider));
  EXPECT_TRUE(boxCollider->IsTouchingLayers(LayerMask::GetMask({"Ground"})));
  EXPECT_FALSE(boxCollider->IsTouchingLayers(LayerMask::GetMask({"Prop"})));
  EXPECT_FALSE(boxCollider->IsTouching(*crate->GetComponent<Collider2D>()));
}

}  // namespace
