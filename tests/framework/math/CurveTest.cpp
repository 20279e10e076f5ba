/*
 * Checks the Bezier helpers and the arc-length curve class against values worked out by hand,
 * against each other and against known lengths. The plain blends are pinned to hand-computed
 * points first, and the sampled paths and the curve class are then compared with them, so a
 * failure in the blend test can explain later ones. Curves are built through factories from four
 * control points, then queried either by t or by s, the fraction of arc length covered. Three
 * shared sample curves with uneven speed feed several tests, since on an even-speed curve t and s
 * would agree and hide mistakes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "framework/BesselHelper.h"
#include "framework/ParametricCurve.h"

namespace {

using namespace GameCore;
using Engine::Vector3;

// The tolerance is absolute and applies to each component. Points written with two numbers have z
// 0.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An arch, a quarter circle of radius 2 and a gentle S in 3D; none runs at an even speed.
const std::vector<std::vector<Vector3>> kCurves = {
    {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
    {{2, 0, 0}, {2, 1.1045695f, 0}, {1.1045695f, 2, 0}, {0, 2, 0}},
    {{0, 0, 1}, {1.5f, 0.2f, 0.5f}, {1, 2, 0}, {3, 2, -1}},
};

TEST(BesselTest, CurvesAreTheBernsteinBlends) {
  EXPECT_EQ(BesselHelper::Bessel2({0, 0}, {1, 2}, {2, 0}, 0), Vector3(0, 0));
  ExpectNear(BesselHelper::Bessel2({0, 0}, {1, 2}, {2, 0}, 0.5f), {1, 1, 0});
  ExpectNear(BesselHelper::Bessel2({0, 0}, {1, 2}, {2, 0}, 1), {2, 0, 0});
  ExpectNear(BesselHelper::Bessel3({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0.5f), {0.5f, 0.75f, 0});
  // t = 0.5 gives the same point if the control points are taken in reverse, so an off-centre t is
  // needed to catch that. Here x = 0.140625 + 0.015625 = 0.15625 and y = 0.421875 + 0.140625 =
  // 0.5625.
  ExpectNear(BesselHelper::Bessel3({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0.25f),
             {3 * 0.0625f * 0.75f + 0.015625f, 3 * 0.25f * 0.5625f + 3 * 0.0625f * 0.75f, 0});
}

TEST(BesselTest, PathsLeaveOutTheStartAndEndAtTheEnd) {
  const Vector3 p0{0, 0}, p1{1, 2}, p2{2, 0}, p3{4, 1};
  auto quadratic = BesselHelper::Bessel2Path(p0, p1, p2, 4);
  ASSERT_EQ(quadratic.size(), 4u);
  const float ts[] = {0.25f, 0.5f, 0.75f, 1};
  for (int i = 0; i < 4; ++i) ExpectNear(quadratic[i], BesselHelper::Bessel2(p0, p1, p2, ts[i]));
  // Exact, not near: a path must land on its end point without rounding drift.
  EXPECT_EQ(quadratic.back(), p2);

  auto cubic = BesselHelper::Bessel3Path(p0, p1, p2, p3, 3);
  ASSERT_EQ(cubic.size(), 3u);
  ExpectNear(cubic[0], BesselHelper::Bessel3(p0, p1, p2, p3, 1.0f / 3));
  ExpectNear(cubic[2], p3);

  EXPECT_TRUE(BesselHelper::Bessel2Path(p0, p1, p2, 0).empty());
  EXPECT_TRUE(BesselHelper::Bessel3Path(p0, p1, p2, p3, -2).empty());
}

TEST(ParametricCurveTest, ABezierCurveMatchesTheBlendAndItsDerivative) {
  for (const auto& p : kCurves) {
    auto curve = ParametricCurve::CreateByBezier(p);
    EXPECT_EQ(curve.points, p);
    for (float t : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
      ExpectNear(curve.GetPoint(t), BesselHelper::Bessel3(p[0], p[1], p[2], p[3], t));
      // Central difference of the point.
      const float h = 1e-3f;
      // At t = 0 and t = 1 this samples just outside the curve, so GetPoint must extrapolate;
      // clamping t there would halve the numeric slope. Dividing by 0.002 magnifies float rounding
      // 500 times, hence the looser tolerance below.
      Vector3 numeric = (curve.GetPoint(t + h) - curve.GetPoint(t - h)) / (2 * h);
      ExpectNear(curve.GetPointDer(t), numeric, 2e-2f);
    }
  }
}

TEST(ParametricCurveTest, ArcLengthsAreAccurate) {
  // The control points lie in order along one ray, so the curve never doubles back and its length
  // is the 3-4-5 distance.
  auto line = ParametricCurve::CreateByBezier({{0, 0}, {0.3f, 0.4f}, {0.6f, 0.8f}, {3, 4}});
  EXPECT_NEAR(line.arcLength, 5, 1e-4f);
  EXPECT_NEAR(line.GetArcLength(0), 0, 1e-6f);
  // The usual cubic stand-in for a quarter circle is within 0.03 % of pi r / 2.
  auto quarter = ParametricCurve::CreateByBezier(kCurves[1]);
  EXPECT_NEAR(quarter.arcLength, 3.14159265f, 1e-3f);
  EXPECT_NEAR(quarter.GetArcLength(0.5f), quarter.arcLength / 2, 1e-3f);  // symmetric
}

TEST(ParametricCurveTest, TheQuadratureTableIsTheTenPointRule) {
  auto curve = ParametricCurve::CreateByBezier(kCurves[0]);
  ASSERT_EQ(curve.gaussWX.size(), 10u);
  float weights = 0;
  // Each entry holds a weight in x and a node in y. Nodes come in pairs of equal weight, negative
  // first, moving outwards from the centre; the weights add up to 2, the length of the interval
  // [-1, 1].
  for (size_t i = 0; i < curve.gaussWX.size(); ++i) {
    weights += curve.gaussWX[i].x;
    if (i % 2 == 0) {
      EXPECT_LT(curve.gaussWX[i].y, 0);
      EXPECT_EQ(curve.gaussWX[i].y, -curve.gaussWX[i + 1].y);
      EXPECT_EQ(curve.gaussWX[i].x, curve.gaussWX[i + 1].x);
    }
    // Compared with two entries back because the neighbour within a pair has the same magnitude.
    if (i >= 2) {
      EXPECT_GT(std::fabs(curve.gaussWX[i].y), std::fabs(curve.gaussWX[i - 2].y));
    }
  }
  EXPECT_NEAR(weights, 2, 1e-6f);
  EXPECT_NEAR(curve.gaussWX[9].y, 0.9739065f, 1e-7f);
}

TEST(ParametricCurveTest, ArcLengthParameterOfAStraightLine) {
  // Straight, but its control points crowd the start, so t and s differ.
  auto line = ParametricCurve::CreateByBezier({{0, 0}, {0.5f, 0}, {1, 0}, {3, 0}});
  EXPECT_NEAR(line.S2T(0), 0, 1e-5f);
  EXPECT_NEAR(line.S2T(1), 1, 1e-5f);
  EXPECT_NEAR(line.S2T(-1), 0, 1e-5f);  // clamped
  EXPECT_NEAR(line.S2T(7), 1, 1e-5f);
  // Two steps give three points, both ends included. On a length of 3 the middle one belongs at x
  // = 1.5.
  auto points = line.GetPointsByS(2);
  ASSERT_EQ(points.size(), 3u);
  ExpectNear(points[0], {0, 0, 0});
  ExpectNear(points[1], {1.5f, 0, 0}, 1e-3f);
  ExpectNear(points[2], {3, 0, 0});
  // At t = 0.5 the blend gives x = 0.1875 + 0.375 + 0.375 = 0.9375, well short of the halfway
  // point.
  EXPECT_GT(std::fabs(line.GetPoint(0.5f).x - 1.5f), 0.1f);  // so the spacing did something
  ExpectNear(line.GetPointByS(0.25f), {0.75f, 0, 0}, 1e-3f);
  auto ts = line.SToTs({0, 0.5f, 1});
  ASSERT_EQ(ts.size(), 3u);
  EXPECT_NEAR(line.T2S(ts[1]), 0.5f, 1e-4f);
}

TEST(ParametricCurveTest, EvenlySpacedPointsOnCurvedPaths) {
  for (const auto& p : kCurves) {
    // Unlike Bessel3Path, this path includes the start, so 8 steps make 9 points.
    auto path = BesselHelper::Bessel3AveragePointPath(p[0], p[1], p[2], p[3], 8);
    ASSERT_EQ(path.size(), 9u);
    ExpectNear(path.front(), p[0]);
    ExpectNear(path.back(), p[3], 1e-3f);
    auto curve = ParametricCurve::CreateByBezier(p);
    // Short chords of a smooth curve are almost its arcs.
    for (size_t i = 1; i < path.size(); ++i)
      EXPECT_NEAR(Vector3::Distance(path[i - 1], path[i]), curve.arcLength / 8, curve.arcLength * 0.01f) << i;
  }
}

TEST(ParametricCurveTest, CatmullRomRunsFromTheSecondPointToTheThird) {
  const std::vector<Vector3> p = {{0, 0}, {1, 1}, {3, 1}, {4, 3}};
  auto curve = ParametricCurve::CreateByCatmull(p);
  ExpectNear(curve.GetPoint(0), p[1]);
  ExpectNear(curve.GetPoint(1), p[2]);
  // The end slopes are half the chord between the neighbouring points: (1.5, 0.5) here and (1.5,
  // 1) at the other end.
  ExpectNear(curve.GetPointDer(0), (p[2] - p[0]) / 2);
  ExpectNear(curve.GetPointDer(1), (p[3] - p[1]) / 2);
  // The straight distance from p[1] to p[2] is 2, and the curve leaves that line, so it must be
  // longer.
  EXPECT_GT(curve.arcLength, 2);
}

TEST(ParametricCurveTest, BadControlPointsAreReportedAndDegenerateCurvesStayFinite) {
  EXPECT_THROW(ParametricCurve::CreateByBezier({{0, 0}, {1, 1}}), std::invalid_argument);
  EXPECT_THROW(ParametricCurve::CreateByCatmull({}), std::invalid_argument);
  // All four points at one place: a curve of no length.
  auto dot = ParametricCurve::CreateByBezier({{2, 3}, {2, 3}, {2, 3}, {2, 3}});
  EXPECT_EQ(dot.arcLength, 0);
  // Dividing by the zero length would give NaN, which fails any near comparison.
  for (Vector3 point : dot.GetPointsByS(3)) ExpectNear(point, {2, 3, 0});
  EXPECT_EQ(dot.GetPointsByS(0).size(), 1u);
  EXPECT_TRUE(dot.GetPointsByS(-1).empty());
  // A cusp at the start (zero speed there) does not stop the spacing.
  auto cusp = ParametricCurve::CreateByBezier({{0, 0}, {0, 0}, {1, 0}, {1, 0}});
  for (Vector3 point : cusp.GetPointsByS(4)) EXPECT_TRUE(std::isfinite(point.x));
  // x runs as 3t² - 2t³ over a length of 1, so half the length falls at t = 0.5.
  ExpectNear(cusp.GetPointByS(0.5f), {0.5f, 0, 0}, 1e-3f);
}

}  // namespace
