/*
 * Turns four control points into the coefficients of a cubic and maps between the parameter t and
 * the share of arc length travelled. Both factories set the coefficients before measuring the
 * whole curve, because the length integral samples the derivative; the share functions then divide
 * by that stored length. Evenly spaced points come from inverting the share for each one and
 * evaluating the cubic at the t found.
 */
#include "framework/ParametricCurve.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace GameCore {

using Engine::Vector3;

namespace {

void RequireFour(const std::vector<Vector3>& points, const char* what) {
  // More than four points are accepted and kept, but only the first four shape the curve.
  if (points.size() < 4)
    throw std::invalid_argument(std::string(what) + " needs 4 control points, got " + std::to_string(points.size()));
}

}  // namespace

ParametricCurve::ParametricCurve() {
  static constexpr double kWX[5][2] = {
      {0.2955242247147529, 0.1488743389816312}, {0.2692667193099963, 0.4333953941292472},
      {0.2190863625159820, 0.6794095682990244}, {0.1494513491505806, 0.8650633666889845},
      {0.0666713443086881, 0.9739065285171717},
  };
  for (const auto& wx : kWX) {
    // Each row stands for two nodes mirrored about zero, so five rows give ten samples whose
    // weights add up to 2, the width of [-1, 1].
    gaussWX.push_back({static_cast<float>(wx[0]), static_cast<float>(-wx[1])});
    gaussWX.push_back({static_cast<float>(wx[0]), static_cast<float>(wx[1])});
  }
}

ParametricCurve ParametricCurve::CreateByBezier(const std::vector<Vector3>& points) {
  RequireFour(points, "a Bezier curve");
  ParametricCurve curve;
  curve.points = points;
  const Vector3 &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
  curve.A = -p0 + p1 * 3 - p2 * 3 + p3;
  curve.B = p0 * 3 - p1 * 6 + p2 * 3;
  curve.C = p0 * -3 + p1 * 3;
  curve.D = p0;
  curve.arcLength = curve.GetArcLength(1);
  return curve;
}

ParametricCurve ParametricCurve::CreateByCatmull(const std::vector<Vector3>& points) {
  RequireFour(points, "a Catmull-Rom segment");
  ParametricCurve curve;
  curve.points = points;
  const Vector3 &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
  // At t = 0 this gives p1 and at t = 1 the terms add up to p2; p0 and p3 only steer the tangents.
  curve.A = (-p0 + p1 * 3 - p2 * 3 + p3) / 2;
  curve.B = (p0 * 2 - p1 * 5 + p2 * 4 - p3) / 2;
  curve.C = (p2 - p0) / 2;
  curve.D = p1;
  curve.arcLength = curve.GetArcLength(1);
  return curve;
}

Vector3 ParametricCurve::GetPoint(float t) const { return A * (t * t * t) + B * (t * t) + C * t + D; }

Vector3 ParametricCurve::GetPointDer(float t) const { return A * (3 * t * t) + B * (2 * t) + C; }

float ParametricCurve::GetArcLength(float t) const {
  const float half = t / 2;
  float sum = 0;
  // Moves each node from [-1, 1] into [0, t]: for t = 1 the node -0.1489 samples at about 0.4256.
  // The final factor of half rescales the sum to that narrower interval.
  for (const auto& wx : gaussWX) sum += wx.x * GetPointDer(half + half * wx.y).magnitude();
  return half * sum;
}

float ParametricCurve::T2S(float t) const { return GetArcLength(t) / arcLength; }

float ParametricCurve::T2SDer(float t) const { return GetPointDer(t).magnitude() / arcLength; }

float ParametricCurve::S2T(float s) const {
  s = std::clamp(s, 0.0f, 1.0f);
  float t = s;
  // A curve of no length is one point: every t is as good.
  if (!(arcLength > 0)) return t;
  for (int i = 0; i < 4; ++i) {
    float der = T2SDer(t);
    if (!(der > 0)) break;  // a cusp: a Newton step would divide by zero
    // If speed is constant along the curve, the share equals t and the first step already changes
    // nothing; uneven speed is what the later steps correct.
    t -= (T2S(t) - s) / der;
  }
  return t;
}

std::vector<float> ParametricCurve::SToTs(const std::vector<float>& sArr) const {
  std::vector<float> ts;
  ts.reserve(sArr.size());
  for (float s : sArr) ts.push_back(S2T(s));
  return ts;
}

Vector3 ParametricCurve::GetPointByS(float s) const { return GetPoint(S2T(s)); }

std::vector<Vector3> ParametricCurve::GetPointsByS(int segment) const {
  std::vector<Vector3> result;
  if (segment < 0) return result;
  // The loop below would compute 0 / 0 here, so the start point is returned alone.
  if (segment == 0) return {GetPoint(0)};
  result.reserve(static_cast<size_t>(segment) + 1);
  for (int i = 0; i <= segment; ++i) result.push_back(GetPoint(S2T(static_cast<float>(i) / segment)));
  return result;
}

}  // namespace GameCore
