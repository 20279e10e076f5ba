#pragma once
#include "engine/core/Vector3.h"

namespace Engine {
class Rigidbody2D;
}

namespace GameCore {

class MathfHerlper {
 public:
  // 0.5 m |v|^2 in the physics units; 0 for no body (a static collider). All crash
  // damage is measured in it.
  static float GetRigidbodyKineticEnergy(const Engine::Rigidbody2D* rigidbody);

  // A point of an arc from start to end that rises `height` above the straight line at
  // the middle. The height term runs on the unclamped t; x and z are 0 for t <= 0.
  static Engine::Vector3 Parabola(Engine::Vector3 start, Engine::Vector3 end, float height, float t);
  // The launch velocity parts of a throw from start to end in time t under `gravity`:
  // (|dx| / t, |dy| / t + gravity t / 2, |dz| / t). `height` is not used.
  static Engine::Vector3 Parabola(Engine::Vector3 start, Engine::Vector3 end, float height, float t, float gravity);
  // Where a throw from start at `angle` degrees (from +x, about z) with speed `force`
  // is after t seconds, under the physics world's gravity.
  static Engine::Vector3 Parabola(Engine::Vector3 start, float angle, float force, float t);
};

}  // namespace GameCore
