#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Mathf.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "support/ParamNames.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

std::vector<Vector2> RegularPolygon(int n, float r) {
  std::vector<Vector2> pts;
  for (int i = 0; i < n; ++i) {
    float a = 2 * Mathf::PI * i / n;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

struct DecompositionCase {
  const char* name;
  std::vector<Vector2> polygon;
  int minPieces, maxPieces;
};

class DecompositionTest : public ::testing::TestWithParam<DecompositionCase> {};

TEST_P(DecompositionTest, PiecesAreConvexSmallAndCoverTheArea) {
  const DecompositionCase& c = GetParam();
  auto pieces = ConvexDecomposition::Decompose(c.polygon, 8);
  EXPECT_GE(static_cast<int>(pieces.size()), c.minPieces);
  EXPECT_LE(static_cast<int>(pieces.size()), c.maxPieces);
  float area = 0;
  for (auto& piece : pieces) {
    EXPECT_LE(piece.size(), 8u);
    EXPECT_GE(piece.size(), 3u);
    EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
    EXPECT_GT(ConvexDecomposition::SignedArea(piece), 0.0f);  // counter-clockwise
    area += ConvexDecomposition::SignedArea(piece);
  }
  EXPECT_NEAR(area, std::fabs(ConvexDecomposition::SignedArea(c.polygon)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DecompositionTest,
    ::testing::Values(
        DecompositionCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        DecompositionCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        DecompositionCase{"SquareWithRepeatsAndAStraightPoint",
                          {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1},
        DecompositionCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
        DecompositionCase{"Comb", {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1},
                                   {1, 1}, {1, 2}, {0, 2}}, 3, 6},
        DecompositionCase{"TwelveGon", RegularPolygon(12, 1), 2, 3},
        DecompositionCase{"Arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}, 2, 2}),
    TestSupport::ByName());

TEST(DecompositionEdgeTest, DegenerateOutlinesGiveNoPieces) {
  EXPECT_TRUE(ConvexDecomposition::Decompose({{0, 0}, {1, 0}, {2, 0}}, 8).empty());
  EXPECT_TRUE(ConvexDecomposition::Decompose({{0, 0}, {1, 1}}, 8).empty());
  EXPECT_TRUE(ConvexDecomposition::Decompose({}, 8).empty());
  // A bow tie crosses itself: it still ends, with something.
  auto bow = ConvexDecomposition::Decompose({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8);
  EXPECT_LE(bow.size(), 2u);
}

using ShapeTest = TestSupport::EngineTest;

TEST_F(ShapeTest, ConcavePolygonColliderIsSolidOnlyWhereItsOutlineIs) {
  GameObject* go = GameObject::Create("L");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_EQ(poly->shapeCount(), 2);
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));  // the notch
  // A ball dropped into the notch lands on the lower arm.
  GameObject* ball = MakeBall("Ball", {1.5f, 3}, 0.2f);
  Frames(120);
  EXPECT_NEAR(ball->transform()->position().y, 1.2f, 0.03f);
}

TEST_F(ShapeTest, BrokenPolygonWarnsAndTakesNoPart) {
  TestSupport::LogCapture logs;
  GameObject* go = GameObject::Create("Flat");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(poly->shapeCount(), 0);
  EXPECT_TRUE(logs.Contains("no usable shape"));
  Frames(2);
}

TEST_F(ShapeTest, GroundLineHoldsFromAboveAndLetsThroughFromBelow) {
  for (bool rightToLeft : {false, true}) {
    Runtime::Reset();
    GameObject* ground = GameObject::Create("Ground");
    std::vector<Vector2> line = {{-10, 0}, {0, 0.5f}, {10, 0}};
    if (rightToLeft) std::reverse(line.begin(), line.end());
    ground->AddComponent<EdgeCollider2D>()->SetPoints(line);
    GameObject* above = MakeBall("Above", {5, 3}, 0.25f);
    GameObject* below = MakeBall("Below", {-5, -1}, 0.25f);
    below->GetComponent<Rigidbody2D>()->SetGravityScale(-1);  // rises into the line
    Frames(120);
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    // On the slope down from (0, 0.5) to (10, 0): height 0.25 at x = 5, plus the radius.
    EXPECT_GT(above->transform()->position().y, 0.4f);
    EXPECT_LT(above->transform()->position().y, 0.6f);
    EXPECT_GT(below->transform()->position().y, 2.0f);
  }
}

TEST_F(ShapeTest, CollidersFollowScaleAndOffsetRelativeToTheirBody) {
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetPosition({10, 10});
  body->transform()->SetLocalScale({2, 2, 1});
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  GameObject* part = GameObject::Create("Part");
  part->transform()->SetParent(body->transform(), false);
  part->transform()->SetLocalPosition({1, 0});
  auto* circle = part->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.5f);
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  Bounds2D b = circle->bounds();
  // Local x 1 under a parent scaled 2 sits at world x 12; the radius doubles.
  EXPECT_NEAR(b.center.x, 12.0f, 1e-4f);
  EXPECT_NEAR(b.size.x, 2.0f, 1e-4f);
  // Moving the part relative to its body rebuilds it at the next step.
  part->transform()->SetLocalPosition({-1, 0});
  Frames(1);
  EXPECT_NEAR(circle->bounds().center.x, 8.0f, 1e-3f);
  // Turning the body carries the part around.
  rb->SetRotation(90);
  EXPECT_NEAR(circle->bounds().center.x, 10.0f, 1e-3f);
  EXPECT_NEAR(circle->bounds().center.y, 8.0f, 1e-3f);
  EXPECT_NEAR(part->transform()->position().y, 8.0f, 1e-3f);
}

TEST_F(ShapeTest, CollidersOfAResizedBodyFollowAfterQuietFrames) {
  // A body under a holder, with one circle on itself and one on a child, left to rest so
  // that nothing has moved for a while; then the holder (above the body) and the body
  // are rescaled in turn: the shapes, which live in the body's own space, must follow.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(holder->transform(), false);
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* own = body->AddComponent<CircleCollider2D>();
  own->SetRadius(0.5f);
  GameObject* part = GameObject::Create("Part");
  part->transform()->SetParent(body->transform(), false);
  part->transform()->SetLocalPosition({1, 0});
  auto* child = part->AddComponent<CircleCollider2D>();
  child->SetRadius(0.25f);
  Frames(30);
  EXPECT_NEAR(own->bounds().size.x, 1.0f, 1e-4f);
  holder->transform()->SetLocalScale({2, 2, 1});
  Frames(1);
  EXPECT_NEAR(own->bounds().size.x, 2.0f, 1e-3f);
  EXPECT_NEAR(child->bounds().size.x, 1.0f, 1e-3f);
  EXPECT_NEAR(child->bounds().center.x, 2.0f, 1e-3f);
  Frames(30);
  body->transform()->SetLocalScale({0.5f, 0.5f, 1});
  Frames(1);
  EXPECT_NEAR(own->bounds().size.x, 1.0f, 1e-3f);
  EXPECT_NEAR(child->bounds().center.x, 1.0f, 1e-3f);
}

// Moves its object's local x once, in the fixed update of the step it is told.
class MovePartAtStep : public Behaviour {
 public:
  int step = 0;
  float x = 0;
  void FixedUpdate() override {
    if (--step == 0) transform()->SetLocalPosition({x, 0});
  }
};

TEST_F(ShapeTest, APartMovedOnAFallingBodyFollowsWhileTheBodyIsWrittenEachStep) {
  // The body's pose is written every step; a part moved on it between those writes, by
  // a behaviour in a step, must still be rebuilt where it now sits.
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetPosition({0, 50});
  body->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
  GameObject* part = GameObject::Create("Part");
  part->transform()->SetParent(body->transform(), false);
  part->transform()->SetLocalPosition({1, 0});
  auto* circle = part->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.25f);
  auto* mover = part->AddComponent<MovePartAtStep>();
  mover->step = 20;
  mover->x = -1;
  Frames(19);
  EXPECT_NEAR(circle->bounds().center.x, 1.0f, 1e-3f);
  Frames(2);
  EXPECT_LT(body->transform()->position().y, 49.5f);  // falling all along
  EXPECT_NEAR(circle->bounds().center.x, -1.0f, 1e-3f);
  EXPECT_NEAR(circle->bounds().center.y, body->transform()->position().y, 0.02f);
}

TEST_F(ShapeTest, StaticColliderMovedByCodeFollows) {
  GameObject* wall = GameObject::Create("Wall");
  wall->AddComponent<BoxCollider2D>()->SetSize({1, 4});
  wall->transform()->SetPosition({3, 0});
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);  // not moved until the next step
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({3, 1.5f}), nullptr);
}

}  // namespace
