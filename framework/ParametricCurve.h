#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace GameCore {

// A cubic P(t) = A t^3 + B t^2 + C t + D over t in [0, 1], with arc-length
// reparameterisation so that points can be spaced evenly along the curve.
class ParametricCurve {
 public:
  // A curve of one point at the origin until made by one of the two below.
  ParametricCurve();

  // From the four control points of a cubic Bezier. Throws std::invalid_argument for
  // fewer than four points.
  static ParametricCurve CreateByBezier(const std::vector<Engine::Vector3>& points);
  // The Catmull-Rom segment between points 1 and 2 of four.
  static ParametricCurve CreateByCatmull(const std::vector<Engine::Vector3>& points);

  Engine::Vector3 GetPoint(float t) const;
  Engine::Vector3 GetPointDer(float t) const;
  // Length from 0 to t, by 10-point Gauss-Legendre quadrature.
  float GetArcLength(float t) const;

  // Arc-length share at t, and its derivative.
  float T2S(float t) const;
  float T2SDer(float t) const;
  // The t at arc-length share s (clamped to [0, 1]): four Newton steps from t = s.
  float S2T(float s) const;
  std::vector<float> SToTs(const std::vector<float>& sArr) const;
  Engine::Vector3 GetPointByS(float s) const;
  // segment + 1 points evenly spaced by arc length, from the start to the end.
  std::vector<Engine::Vector3> GetPointsByS(int segment) const;

  std::vector<Engine::Vector3> points;
  Engine::Vector3 A, B, C, D;
  float arcLength = 0;
  // (weight, abscissa) pairs, by increasing |abscissa|, the negative one of each pair first.
  std::vector<Engine::Vector2> gaussWX;
};

}  // namespace GameCore
