/*
 * Visibility test and corner lists for orthographic views and 2D bounds. Both corner functions
 * walk the same sign table, so index i names the same corner in either result.
 */
#include "framework/CameraHelper.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace GameCore {

using Engine::Vector3;

namespace {

// Corner signs in the order the helpers return them.
constexpr float kCorners[8][3] = {{1, 1, 1},  {1, -1, 1},  {-1, 1, 1},  {-1, -1, 1},
                                  {1, 1, -1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}};

}  // namespace

// Each axis compares the centre distance, less half the box size, with the camera's reach, so a
// box that just touches the edge counts as seen. With orthographicSize 5, a box 2 high whose
// centre is 6 above the camera gives 6 - 1 = 5 and passes.
bool CameraHelper::ObjIsView(const Engine::Camera& camera, const Engine::Collider2D& collider) {
  const Engine::Bounds2D bounds = collider.bounds();
  const Vector3 c = bounds.center, s = bounds.size;
  const Vector3 p = camera.transform()->position();
  return std::fabs(c.y - p.y) - s.y / 2 <= camera.orthographicSize &&
         std::fabs(c.x - p.x) - s.x / 2 <= camera.orthographicSize * camera.aspect() &&
         std::fabs(c.z - p.z) - s.z / 2 <= camera.farClipPlane;
}

std::array<Vector3, 8> CameraHelper::GetOrthographicCameraVertices(const Engine::Camera& camera) {
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const float depth = kCorners[i][2] > 0 ? camera.farClipPlane : camera.nearClipPlane;
    // Maps signs to viewport coordinates: -1 becomes 0 and +1 becomes 1, while depth stays a
    // distance.
    corners[i] = camera.ViewportToWorldPoint({(kCorners[i][0] + 1) / 2, (kCorners[i][1] + 1) / 2, depth});
  }
  return corners;
}

std::array<Vector3, 8> CameraHelper::GetCameraVertices(const Engine::Camera& camera) {
  return GetOrthographicCameraVertices(camera);
}

std::array<Vector3, 8> CameraHelper::GetBoundingBoxVertices(const Engine::Bounds2D& bounds) {
  const Vector3 e = bounds.extents();
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[i] = bounds.center + Vector3{e.x * kCorners[i][0], e.y * kCorners[i][1], e.z * kCorners[i][2]};
  return corners;
}

}  // namespace GameCore
