#pragma once
#include <array>

#include "engine/core/Vector3.h"
#include "engine/physics/Bounds2D.h"

namespace Engine {
class Camera;
class Collider2D;
}  // namespace Engine

namespace GameCore {

class CameraHelper {
 public:
  // Whether the collider's box overlaps what an orthographic camera sees: within the
  // half height, the half width and the far clip distance of the camera's position.
  static bool ObjIsView(const Engine::Camera& camera, const Engine::Collider2D& collider);
  // The 8 corners of the camera's view volume in world space, in the corner order of
  // GetBoundingBoxVertices with +x right, +y up and +z the far plane (-z the near one).
  static std::array<Engine::Vector3, 8> GetOrthographicCameraVertices(const Engine::Camera& camera);
  // The engine's cameras are all orthographic.
  static std::array<Engine::Vector3, 8> GetCameraVertices(const Engine::Camera& camera);
  // (+x,+y,+z), (+x,-y,+z), (-x,+y,+z), (-x,-y,+z), then the same at -z: centre +/- extents.
  static std::array<Engine::Vector3, 8> GetBoundingBoxVertices(const Engine::Bounds2D& bounds);
};

}  // namespace GameCore
