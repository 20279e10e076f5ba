#pragma once
#include <algorithm>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

// An axis-aligned box around a collider in world space. z is the collider's depth (its
// transform's z); the box has no thickness.
struct Bounds2D {
  Vector3 center;
  Vector3 size;

  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }

  static Bounds2D FromMinMax(Vector2 lo, Vector2 hi, float z = 0) {
    return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, z}, {hi.x - lo.x, hi.y - lo.y, 0}};
  }
  bool Contains(Vector2 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
  bool Intersects(const Bounds2D& other) const {
    Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
  }
  // The point of the box nearest to p (p itself when inside).
  Vector2 ClosestPoint(Vector2 p) const {
    Vector3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
  }
};

}  // namespace Engine
