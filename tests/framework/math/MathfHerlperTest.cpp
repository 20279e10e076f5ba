/*
 * Pins three overloads of MathfHerlper::Parabola to points worked out by hand: an arc between two
 * points, the launch velocity of a throw, and a thrown body's position under the world gravity.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "framework/MathfHerlper.h"
#include "support/EngineFixture.h"

namespace {

using Engine::Vector3;
using GameCore::MathfHerlper;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathfHerlperTest, ArcPointsRiseByTheHeightAtTheMiddle) {
  const Vector3 start{0, 1, 2}, end{4, 3, -2};
  struct Case {
    float t;
    Vector3 point;
  };
  // The rise matches 4 * height * t * (1 - t): at t = 0.25 it is 4 * 2 * 0.25 * 0.75 = 1.5. At t =
  // 1.5 the y line is held at 3 while x runs on to 4 * 1.5 = 6.
  const Case cases[] = {
      {0, {0, 1, 0}},          // x and z are 0 up to t = 0
      {-0.5f, {0, 1 - 6, 0}},  // the rise goes on below 0; the line is clamped
      {0.25f, {1, 1.5f + 1.5f, 1}},
      {0.5f, {2, 2 + 2, 0}},
      {1, {4, 3, -2}},
      {1.5f, {6, 3 - 6, -4}},  // past the end: the line stays, the rise falls away
  };
  for (const auto& c : cases) ExpectNear(MathfHerlper::Parabola(start, end, 2, c.t), c.point);
}

TEST(MathfHerlperTest, LaunchVelocityOfAThrow) {
  // Unsigned distance over time, 6 / 2, 4 / 2 and 4 / 2, plus 10 on y. Swapping the ends or
  // changing the third argument alters nothing.
  ExpectNear(MathfHerlper::Parabola({0, 5, 1}, {6, 1, -3}, 99, 2, 10), {3, 2 + 10, 2});
  ExpectNear(MathfHerlper::Parabola({6, 1, -3}, {0, 5, 1}, 0, 2, 10), {3, 2 + 10, 2});
}

using ThrowTest = TestSupport::EngineTest;

TEST_F(ThrowTest, AThrowFollowsTheWorldGravity) {
  Engine::Physics2D::SetGravity({0, -10});
  ExpectNear(MathfHerlper::Parabola({1, 2, 3}, 0, 5, 0), {1, 2, 3});
  ExpectNear(MathfHerlper::Parabola({1, 2, 3}, 0, 5, 1), {6, 2 - 10, 3});
  // The angle is in degrees and gravity counts as g * t * t: 20 * 2 = 40 up, 10 * 2 * 2 = 40 down.
  ExpectNear(MathfHerlper::Parabola({0, 0, 0}, 90, 20, 2), {0, 40 - 40, 0});
  ExpectNear(MathfHerlper::Parabola({0, 0, 0}, 45, 2, 0.5f), {0.70710678f, 0.70710678f - 2.5f, 0});
  Engine::Physics2D::SetGravity({3, 0});
  ExpectNear(MathfHerlper::Parabola({0, 0, 0}, 180, 1, 1), {-1 + 3, 0, 0});
}

}  // namespace
