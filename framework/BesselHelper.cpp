/*
 * Evaluates quadratic and cubic Bezier curves and samples them into point lists, either at even
 * steps of t or through ParametricCurve.
 */
#include "framework/BesselHelper.h"

#include "framework/ParametricCurve.h"

namespace GameCore {

using Engine::Vector3;

Vector3 BesselHelper::Bessel2(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  // The weights sum to 1: t = 0.5 gives 0.25, 0.5 and 0.25.
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

Vector3 BesselHelper::Bessel3(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

std::vector<Vector3> BesselHelper::Bessel2Path(Vector3 p0, Vector3 p1, Vector3 p2, int pointCount) {
  std::vector<Vector3> path;
  // Starting at 1 leaves p0 out and ends exactly on p2: a pointCount of 4 samples t = 0.25, 0.5,
  // 0.75 and 1. A count of zero or less gives an empty path.
  for (int i = 1; i <= pointCount; ++i) path.push_back(Bessel2(p0, p1, p2, static_cast<float>(i) / pointCount));
  return path;
}

std::vector<Vector3> BesselHelper::Bessel3Path(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int pointCount) {
  std::vector<Vector3> path;
  for (int i = 1; i <= pointCount; ++i) path.push_back(Bessel3(p0, p1, p2, p3, static_cast<float>(i) / pointCount));
  return path;
}

std::vector<Vector3> BesselHelper::Bessel3AveragePointPath(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                                                           int pointCount) {
  return ParametricCurve::CreateByBezier({p0, p1, p2, p3}).GetPointsByS(pointCount);
}

}  // namespace GameCore
