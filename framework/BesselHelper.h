#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace GameCore {

// Bezier curves of degree two and three.
class BesselHelper {
 public:
  static Engine::Vector3 Bessel2(Engine::Vector3 originPoint, Engine::Vector3 controllerPoint, Engine::Vector3 endPoint,
                                 float t);
  static Engine::Vector3 Bessel3(Engine::Vector3 originPoint, Engine::Vector3 controllerPoint1,
                                 Engine::Vector3 controllerPoint2, Engine::Vector3 endPoint, float t);
  // pointCount points at t = i / pointCount, i = 1..pointCount: the start is left out,
  // the last point is the end.
  static std::vector<Engine::Vector3> Bessel2Path(Engine::Vector3 originPoint, Engine::Vector3 controllerPoint,
                                                  Engine::Vector3 endPoint, int pointCount);
  static std::vector<Engine::Vector3> Bessel3Path(Engine::Vector3 originPoint, Engine::Vector3 controllerPoint1,
                                                  Engine::Vector3 controllerPoint2, Engine::Vector3 endPoint,
                                                  int pointCount);
  // pointCount + 1 points evenly spaced by arc length, the start and the end included.
  static std::vector<Engine::Vector3> Bessel3AveragePointPath(Engine::Vector3 originPoint,
                                                              Engine::Vector3 controllerPoint1,
                                                              Engine::Vector3 controllerPoint2,
                                                              Engine::Vector3 endPoint, int pointCount);
};

}  // namespace GameCore
