#pragma once
#include <cmath>

#include "engine/core/Vector2.h"

namespace Engine {

class Transform;

// The affine map from a collider's own space to the space of the body it belongs to:
// p' = (a*x + c*y + tx, b*x + d*y + ty). It is composed from local transform values
// only, so it stays exactly equal while nothing between the collider and its body
// changes, however the body moves.
struct BodySpaceMap {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float determinant() const { return a * d - b * c; }
  // The stretch along each local axis.
  Vector2 scale() const { return {std::hypot(a, b), std::hypot(c, d)}; }
  bool operator==(const BodySpaceMap&) const = default;

  // `collider` to `body` (world space when `body` is null). The body's own scale is
  // part of the map; its position and rotation are the body's pose.
  static BodySpaceMap Between(const Transform* collider, const Transform* body);
};

}  // namespace Engine
