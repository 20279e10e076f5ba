/*
 * Checks the ground mesh against values worked out apart from it: areas by trapezoids, corners and
 * heights by hand. The mesh tests make a shape with MakeGround, call BuildMesh and read its shared
 * positions through the index lists for the fill and the band. The fill's vertices open that array
 * in columns of three per line point, top first, and some tests index them directly. The rest
 * cover height lookup, smoothing, the logged warning, world bounds and the line handed to an edge
 * collider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/GroundShape.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using GroundShapeTest = TestSupport::EngineTest;

// The depth is written after SetPoints has run, so the tests count on bottom() and BuildMesh()
// reading it when they are called.
GroundShape* MakeGround(std::vector<Vector2> points, float depth) {
  auto* ground = GameObject::Create("Ground")->AddComponent<GroundShape>();
  ground->SetPoints(std::move(points));
  ground->depth = depth;
  return ground;
}

// Signed area from the cross product of two sides, for the three indices starting at t. With y up,
// a clockwise triangle comes out negative: (0,0), (0,1), (1,0) gives (0 * 0 - 1 * 1) / 2 = -0.5.
float TriangleArea(const GroundShape::Mesh& m, const std::vector<int>& idx, size_t t) {
  Vector2 a = m.positions[static_cast<size_t>(idx[t])], b = m.positions[static_cast<size_t>(idx[t + 1])],
          c = m.positions[static_cast<size_t>(idx[t + 2])];
  return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// The area between the line and a horizontal floor, by trapezoids.
float AreaAbove(const std::vector<Vector2>& p, float floor) {
  float area = 0;
  // A vertical step has no width and adds nothing. The "no depth" case with floor 0 gives 4 * (2 +
  // 0) / 2 + 4 * (0 + 3) / 2 = 10.
  for (size_t i = 1; i < p.size(); ++i) area += (p[i].x - p[i - 1].x) * ((p[i].y - floor) + (p[i - 1].y - floor)) / 2;
  return area;
}

TEST_F(GroundShapeTest, TheFillCoversExactlyTheAreaUnderTheLine) {
  // The fixed seed gives the same bumpy line on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> height(-3, 6);
  std::vector<Vector2> bumpy;
  for (int i = 0; i <= 40; ++i) bumpy.push_back({i * 2.0f, height(random)});
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    float depth;
  };
  // "vertical step" holds two points with the same x, and "no depth" touches its own floor at (4,
  // 0). Both can yield triangles without area, so the winding check below allows zero.
  const Case cases[] = {
      {"flat", {{0, 0}, {80, 0}}, 5},
      {"slope", {{-10, -4}, {0, 0}, {30, 12}}, 3},
      {"zigzag", {{0, 1}, {1, 5}, {2, 0}, {3, 7}, {4, 2}}, 10},
      {"vertical step", {{0, 0}, {5, 0}, {5, 3}, {9, 3}}, 2},
      {"no depth", {{0, 2}, {4, 0}, {8, 3}}, 0},
      {"bumpy", bumpy, 20},
  };
  for (auto& c : cases) {
    GroundShape* g = MakeGround(c.points, c.depth);
    float lowest = c.points[0].y;
    for (auto& p : c.points) lowest = std::min(lowest, p.y);
    // The floor is flat and hangs from the lowest point: for "slope" it is -4 - 3 = -7.
    EXPECT_FLOAT_EQ(g->bottom(), lowest - c.depth) << c.name;
    auto mesh = g->BuildMesh();
    ASSERT_EQ(mesh.fill.size() % 3, 0u);
    float total = 0;
    for (size_t t = 0; t < mesh.fill.size(); t += 3) {
      float a = TriangleArea(mesh, mesh.fill, t);
      // One winding throughout: no triangle folds back over another.
      EXPECT_LE(a, 1e-4f) << c.name << " triangle " << t / 3;
      // Clockwise areas are negative, hence the sign. With one winding nothing cancels out, so an
      // overlap makes the total too big and a gap makes it too small.
      total += -a;
    }
    EXPECT_NEAR(total, AreaAbove(c.points, g->bottom()), 1e-3f * total + 1e-4f) << c.name;
  }
}

TEST_F(GroundShapeTest, ColoursFollowTheDepthUnderTheLineSoPiecesMatchWhereTheyMeet) {
  // The pieces meet at (10, 5) but have different floors: 0 - 4 = -4 for this one and 5 - 4 = 1
  // for the right one.
  GroundShape* left = MakeGround({{0, 0}, {10, 5}}, 4);
  GroundShape* right = MakeGround({{10, 5}, {20, 30}}, 4);  // a much lower bottom of its own
  auto a = left->BuildMesh(), b = right->BuildMesh();
  // The shared column: the line's vertex and the one `depth` under it, with their colours.
  for (int k = 0; k < 2; ++k) {
    // With three vertices per column, index 3 starts the left piece's second column and index 0
    // the right piece's first.
    EXPECT_EQ(a.positions[static_cast<size_t>(3 + k)], b.positions[static_cast<size_t>(k)]);
    EXPECT_EQ(a.colors[static_cast<size_t>(3 + k)], b.colors[static_cast<size_t>(k)]);
  }
  EXPECT_EQ(a.colors[3], left->fillColor);
  EXPECT_EQ(a.colors[4], left->fillColorBottom);
  EXPECT_EQ(a.positions[4], Vector2(10, 1));
}

TEST_F(GroundShapeTest, TheSeamOverlapWidensOnlyTheEndsAlongTheirSlope) {
  GroundShape* g = MakeGround({{0, 0}, {10, 5}, {20, 5}}, 4);
  // The first argument is the overlap, the second the fringe width. The first side rises 5 over
  // 10, so going 0.5 further left lowers the end by 0.25. The last side is flat, so its end moves
  // in x alone, and the middle column stays put.
  auto mesh = g->BuildMesh(0.5f, 0);
  EXPECT_EQ(mesh.positions[0], Vector2(-0.5f, -0.25f));
  EXPECT_EQ(mesh.positions[3], Vector2(10, 5));
  EXPECT_EQ(mesh.positions[6], Vector2(20.5f, 5));
}

TEST_F(GroundShapeTest, TheTopBandHasItsWidthAlongTheLine) {
  GroundShape* flat = MakeGround({{0, 0}, {10, 0}, {20, 0}}, 4);
  flat->edgeWidth = 0.5f;
  auto mesh = flat->BuildMesh();
  float area = 0;
  for (size_t t = 0; t < mesh.band.size(); t += 3) area += std::fabs(TriangleArea(mesh, mesh.band, t));
  EXPECT_NEAR(area, 20 * 0.5f, 1e-4f);
  // At a corner the band keeps its width measured square to each side.
  GroundShape* roof = MakeGround({{0, 0}, {10, 10}, {20, 0}}, 4);
  roof->edgeWidth = 1;
  auto corner = roof->BuildMesh();
  // The index counts back from the end, so it holds only while the band's vertices are the last
  // ones added and keep their order.
  Vector2 inner = corner.positions[corner.positions.size() - 3];  // under the peak
  EXPECT_NEAR(inner.x, 10, 1e-4f);
  // Both sides slope at 45 degrees, so a width of 1 square to them is 1 / cos 45 = 1.414 straight
  // down from the peak.
  EXPECT_NEAR(inner.y, 10 - std::sqrt(2.0f), 1e-4f);
  // No band when its width is 0; a fringe strip only when asked for.
  flat->edgeWidth = 0;
  EXPECT_TRUE(flat->BuildMesh().band.empty());
  EXPECT_TRUE(flat->BuildMesh().fringe.empty());
  EXPECT_FALSE(flat->BuildMesh(0, 0.1f).fringe.empty());
}

TEST_F(GroundShapeTest, HeightAtInterpolatesAndHoldsTheEndsBeyondThem) {
  GroundShape* g = MakeGround({{0, 1}, {10, 6}, {20, -4}}, 4);
  struct Case {
    float x, height;
  };
  // At x = 5, halfway from 1 to 6, the height is 3.5; at -30 and 99 the nearest end's height
  // holds. The first entry must name Case, as the list takes its element type from it.
  for (auto c : {Case{0, 1}, {5, 3.5f}, {10, 6}, {15, 1}, {20, -4}, {-30, 1}, {99, -4}}) EXPECT_FLOAT_EQ(g->HeightAt(c.x), c.height) << c.x;
  EXPECT_FLOAT_EQ(MakeGround({}, 1)->HeightAt(3), 0);
  EXPECT_FLOAT_EQ(MakeGround({{2, 7}}, 1)->HeightAt(3), 7);
}

TEST_F(GroundShapeTest, SmoothPointsPassThroughTheControlPointsWithXIncreasing) {
  // The gaps in x are very uneven (1, 9, 1, 19), which is where a smooth curve could overshoot and
  // run backwards.
  const std::vector<Vector2> control{{0, 0}, {1, 4}, {10, -2}, {11, 3}, {30, 3}};
  auto smooth = GroundShape::SmoothPoints(control, 8);
  // Four spans of 8 samples plus the last point make 33, which puts control point i at index i *
  // 8.
  ASSERT_EQ(smooth.size(), (control.size() - 1) * 8 + 1);
  for (size_t i = 0; i < control.size(); ++i) EXPECT_EQ(smooth[i * 8], control[i]) << i;
  for (size_t i = 1; i < smooth.size(); ++i) EXPECT_GT(smooth[i].x, smooth[i - 1].x) << i;
  // A straight line stays straight.
  auto line = GroundShape::SmoothPoints({{0, 0}, {5, 5}, {10, 10}}, 4);
  for (auto& p : line) EXPECT_NEAR(p.y, p.x, 1e-5f);
  // Too few points or samples: the control points as they are.
  EXPECT_EQ(GroundShape::SmoothPoints({{0, 0}, {1, 1}}, 8).size(), 2u);
  EXPECT_EQ(GroundShape::SmoothPoints(control, 1), control);
}

TEST_F(GroundShapeTest, ALineThatRunsBackIsReported) {
  // The capture has to be in place before MakeGround, because the warning comes while the shape is
  // being set up. Points count from 0, so point 2 is (3, 2), left of x = 5.
  TestSupport::LogCapture log;
  MakeGround({{0, 0}, {5, 1}, {3, 2}}, 1);
  EXPECT_TRUE(log.Contains("GroundShape on \"Ground\": point 2 lies left of the one before it"));
}

TEST_F(GroundShapeTest, BoundsCoverTheLineAndTheFillInWorldSpace) {
  GroundShape* g = MakeGround({{0, 2}, {10, 5}}, 3);
  g->transform()->SetPosition({100, 10, 0});
  Rect b = g->bounds();
  EXPECT_FLOAT_EQ(b.x, 100);
  // The lowest point less the depth is 2 - 3 = -1, moved up by 10 to 9. The top is 10 + 5 = 15,
  // which leaves a height of 6.
  EXPECT_FLOAT_EQ(b.y, 10 + 2 - 3);
  EXPECT_FLOAT_EQ(b.width, 10);
  EXPECT_FLOAT_EQ(b.height, 6);
}

TEST_F(GroundShapeTest, ItGivesItsLineToTheEdgeCollider) {
  auto* go = GameObject::Create("Piece");
  // The object stays inactive while the fields are filled in, so that Awake sees both the points
  // and the flag. The points are assigned directly here, without SetPoints.
  go->SetActive(false);
  auto* ground = go->AddComponent<GroundShape>();
  ground->points = {{0, 0}, {5, 2}, {10, 1}};
  ground->makeCollider = true;
  go->SetActive(true);  // Awake
  auto* collider = go->GetComponent<EdgeCollider2D>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->points(), ground->points);
  // After Awake, SetPoints has to pass the new line on to the same collider.
  ground->SetPoints({{0, 0}, {20, 0}});
  EXPECT_EQ(collider->points(), ground->points);
  // Without the flag, it only feeds a collider that is there already.
  auto* plain = GameObject::Create("Plain")->AddComponent<GroundShape>();
  plain->SetPoints({{0, 0}, {1, 1}});
  EXPECT_EQ(plain->GetComponent<EdgeCollider2D>(), nullptr);
}

}  // namespace
