#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/core/Mathf.h"
#include "engine/render/VectorRasterizer.h"

using namespace Engine;

namespace {

float Sum(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0f); }

TEST(VectorRasterizerTest, CoverageOfARectangleIsTheExactShareOfEachPixel) {
  // x from 2.5 to 5.25, y from 1.5 to 3: edge pixels are partly covered, inner ones fully.
  auto c = VectorRasterizer::Coverage({{{2.5f, 1.5f}, {5.25f, 1.5f}, {5.25f, 3}, {2.5f, 3}}}, FillRule::NonZero, 8, 4);
  auto at = [&](int x, int y) { return c[static_cast<size_t>(y * 8 + x)]; };
  EXPECT_FLOAT_EQ(at(3, 2), 1);
  EXPECT_FLOAT_EQ(at(4, 2), 1);
  EXPECT_NEAR(at(2, 2), 0.5f, 1e-5f);
  EXPECT_NEAR(at(5, 2), 0.25f, 1e-5f);
  EXPECT_NEAR(at(3, 1), 0.5f, 1e-5f);
  EXPECT_NEAR(at(2, 1), 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(at(1, 2), 0);
  EXPECT_FLOAT_EQ(at(3, 3), 0);
  EXPECT_FLOAT_EQ(at(6, 2), 0);
  EXPECT_NEAR(Sum(c), 2.75f * 1.5f, 1e-4f);
}

TEST(VectorRasterizerTest, ShapesOutsideTheImageAreClippedAndBrokenOnesIgnored) {
  auto c = VectorRasterizer::Coverage({{{-10, -10}, {2, -10}, {2, 20}, {-10, 20}}}, FillRule::NonZero, 4, 4);
  EXPECT_NEAR(Sum(c), 8, 1e-4f);
  auto none = VectorRasterizer::Coverage({{{0, 0}, {1, 1}}, {{0, 0}, {NAN, 2}, {3, 3}}}, FillRule::NonZero, 4, 4);
  EXPECT_FLOAT_EQ(Sum(none), 0);
  // Far beyond the image on every side: the whole image is inside.
  auto huge = VectorRasterizer::Coverage({{{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}}},
                                         FillRule::NonZero, 4, 4);
  EXPECT_NEAR(Sum(huge), 16, 1e-3f);
}

TEST(VectorRasterizerTest, FillRulesDecideWhetherAnInnerOutlineIsAHole) {
  // Two squares wound the same way.
  VectorRasterizer::Polygons nested{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}};
  auto nonzero = VectorRasterizer::Coverage(nested, FillRule::NonZero, 10, 10);
  auto evenodd = VectorRasterizer::Coverage(nested, FillRule::EvenOdd, 10, 10);
  EXPECT_FLOAT_EQ(nonzero[5 * 10 + 5], 1);
  EXPECT_FLOAT_EQ(evenodd[5 * 10 + 5], 0);
  EXPECT_NEAR(Sum(evenodd), 100 - 16, 1e-3f);
}

TEST(VectorRasterizerTest, AFilledCircleIsOpaqueInsideClearOutsideAndSoftAtItsEdge) {
  // A circle of radius 0.5 in a unit canvas drawn at 64 x 64 pixels.
  VectorRasterizer r(64, 64, {1, 1});
  r.Draw(VectorShape::Filled(VectorPath().AddCircle({0.5f, 0.5f}, 0.5f), Color::red()));
  EXPECT_FLOAT_EQ(r.PixelAt(32, 32).a, 1);
  EXPECT_EQ(r.PixelAt(32, 32), Color::red());
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_FLOAT_EQ(r.PixelAt(x, y).a, 0) << x << "," << y;
  // Along the diagonal the alpha falls from 1 to 0 through partly covered pixels.
  int partial = 0;
  float previous = 1;
  for (int i = 32; i < 64; ++i) {
    float a = r.PixelAt(i, i).a;
    EXPECT_LE(a, previous + 1e-6f);
    previous = a;
    if (a > 0.05f && a < 0.95f) ++partial;
  }
  EXPECT_GE(partial, 1);
  float area = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) area += r.PixelAt(x, y).a;
  // Within 0.5%: curves flatten to chords a tenth of a pixel inside; a half-pixel slip would cost 3%.
  EXPECT_NEAR(area, Mathf::PI * 32 * 32, 0.005f * Mathf::PI * 32 * 32);
}

TEST(VectorRasterizerTest, TheCanvasIsStretchedOverTheImageWithYUp) {
  // A rectangle over the canvas's lower-left quarter lands in the image's bottom left.
  VectorRasterizer r(40, 20, {200, 100});
  r.Draw(VectorShape::Filled(VectorPath().AddRect({0, 0, 100, 50}), Color::green()));
  EXPECT_FLOAT_EQ(r.PixelAt(5, 15).a, 1);
  EXPECT_FLOAT_EQ(r.PixelAt(5, 5).a, 0);
  EXPECT_FLOAT_EQ(r.PixelAt(25, 15).a, 0);
  EXPECT_FLOAT_EQ(r.PixelAt(19, 10).a, 1);
  EXPECT_FLOAT_EQ(r.PixelAt(20, 10).a, 0);
}

TEST(VectorRasterizerTest, LaterShapesPaintOverEarlierOnesAndTranslucencyBlends) {
  VectorRasterizer r(10, 10, {10, 10});
  r.Draw(VectorShape::Filled(VectorPath().AddRect({0, 0, 10, 10}), Color::red()));
  r.Draw(VectorShape::Filled(VectorPath().AddRect({0, 0, 5, 10}), Color(0, 0, 1, 0.5f)));
  Color blended = r.PixelAt(2, 5);
  EXPECT_NEAR(blended.r, 0.5f, 1e-5f);
  EXPECT_NEAR(blended.b, 0.5f, 1e-5f);
  EXPECT_NEAR(blended.a, 1, 1e-5f);
  EXPECT_EQ(r.PixelAt(7, 5), Color::red());
}

TEST(VectorRasterizerTest, AnOutlineIsCentredOnThePathAndLeavesTheInsideClear) {
  VectorRasterizer r(100, 100, {100, 100});
  r.Draw(VectorShape::Outlined(VectorPath().AddCircle({50, 50}, 40), Color::black(), 6));
  EXPECT_FLOAT_EQ(r.PixelAt(50, 50).a, 0);
  EXPECT_FLOAT_EQ(r.PixelAt(90, 50).a, 1);   // on the ring (x 87..93)
  EXPECT_FLOAT_EQ(r.PixelAt(50, 9).a, 1);
  EXPECT_FLOAT_EQ(r.PixelAt(95, 50).a, 0);
  EXPECT_FLOAT_EQ(r.PixelAt(85, 50).a, 0);
  // An open line gets round caps: covered a little past its end, not far past.
  VectorRasterizer line(100, 20, {100, 20});
  line.Draw(VectorShape::Outlined(VectorPath().AddPolygon({{10, 10}, {90, 10}}, false), Color::white(), 4));
  EXPECT_FLOAT_EQ(line.PixelAt(50, 10).a, 1);
  EXPECT_GT(line.PixelAt(90, 10).a, 0.9f);
  EXPECT_FLOAT_EQ(line.PixelAt(94, 10).a, 0);
  EXPECT_FLOAT_EQ(line.PixelAt(50, 14).a, 0);
}

TEST(VectorRasterizerTest, AGradientRunsFromTopToBottomOfTheShape) {
  VectorShape s;
  s.path.AddRect({0, 0, 10, 100});
  s.gradientTop = Color::white();
  s.gradientBottom = Color::black();
  VectorRasterizer r(10, 100, {10, 100});
  r.Draw(s);
  EXPECT_GT(r.PixelAt(5, 0).r, 0.98f);
  EXPECT_LT(r.PixelAt(5, 99).r, 0.02f);
  EXPECT_NEAR(r.PixelAt(5, 50).r, 0.5f, 0.02f);
}

TEST(VectorRasterizerTest, PixelsArePackedRgbaWithClearPixelsTakingTheNeighbouringColour) {
  VectorRasterizer r(4, 1, {4, 1});
  r.Draw(VectorShape::Filled(VectorPath().AddRect({0, 0, 2, 1}), Color(1, 0.5f, 0, 1)));
  auto px = r.Pixels();
  ASSERT_EQ(px.size(), 4u);
  EXPECT_EQ(px[0], 0xFF0080FFu);  // R in the low byte, A in the high byte
  // Clear, but red-orange rather than black, so filtering does not darken the edge.
  EXPECT_EQ(px[2], 0x000080FFu);
  EXPECT_EQ(px[3], 0x000080FFu);
}

TEST(VectorPathTest, SvgPathsReadAbsoluteAndRelativeCommands) {
  std::string error;
  auto path = VectorPath::ParseSvg("M0,0 h10 v10 H0 z m 20 0 l 5 5 -5 5 Z", &error);
  ASSERT_TRUE(path) << error;
  auto contours = path->Flatten(0.1f);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[0].points, (std::vector<Vector2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_TRUE(contours[0].closed);
  EXPECT_EQ(contours[1].points, (std::vector<Vector2>{{20, 0}, {25, 5}, {20, 10}}));
  // A curve stays within the tolerance of its true shape.
  auto curve = VectorPath::ParseSvg("M 0 0 Q 50 100 100 0", &error);
  ASSERT_TRUE(curve);
  float highest = 0;
  auto flat = curve->Flatten(0.05f);
  for (auto& p : flat[0].points) highest = std::max(highest, p.y);
  EXPECT_NEAR(highest, 50, 0.05f);
}

TEST(VectorPathTest, BadSvgPathsAreRefusedWithAReason) {
  struct Case {
    const char* d;
    const char* reason;
  };
  const Case cases[] = {
      {"", "empty"},
      {"10 10", "command"},
      {"M 0 0 L 5", "L needs"},
      {"M 0 0 A 5 5 0 0 1 10 10", "arcs"},
      {"M 0 0 X 3", "unknown"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(VectorPath::ParseSvg(c.d, &error)) << c.d;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.d << ": " << error;
  }
}

}  // namespace
