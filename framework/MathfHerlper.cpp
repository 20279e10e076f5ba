/*
 * Computes a body's kinetic energy and three kinds of throw or arc arithmetic, the Parabola
 * overloads being told apart by their parameters.
 */
#include "framework/MathfHerlper.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace GameCore {

using Engine::Vector3;

float MathfHerlper::GetRigidbodyKineticEnergy(const Engine::Rigidbody2D* rigidbody) {
  if (!rigidbody) return 0;
  const Engine::Vector2 v = rigidbody->velocity();
  return 0.5f * rigidbody->mass() * (v.x * v.x + v.y * v.y);
}

Vector3 MathfHerlper::Parabola(Vector3 start, Vector3 end, float height, float t) {
  // The height term is 0 at both ends and peaks at t 0.5: with height 2 it gives 4 - 2 = 2 there,
  // and 1.5 at t 0.25.
  const float y = Engine::Mathf::Lerp(start.y, end.y, t) + 4 * height * t - 4 * height * t * t;
  if (!(t > 0)) return {0, y, 0};
  return {start.x + (end.x - start.x) * t, y, start.z + (end.z - start.z) * t};
}

// Needs a nonzero t, since each part divides by it. The parts use absolute distances, so the
// direction of the throw is lost.
Vector3 MathfHerlper::Parabola(Vector3 start, Vector3 end, float height, float t, float gravity) {
  return {std::fabs(end.x - start.x) / t, std::fabs(start.y - end.y) / t + 0.5f * gravity * t,
          std::fabs(end.z - start.z) / t};
}

Vector3 MathfHerlper::Parabola(Vector3 start, float angle, float force, float t) {
  const float rad = angle * Engine::Mathf::Deg2Rad;
  const Vector3 direction{std::cos(rad), std::sin(rad), 0};
  const Vector3 gravity = Engine::Physics2D::gravity();
  return start + (direction * force + gravity * t) * t;
}

}  // namespace GameCore
