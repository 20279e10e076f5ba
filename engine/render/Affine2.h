#pragma once
#include <cmath>

#include "engine/core/Vector2.h"

namespace Engine {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Drawing composes the object,
// camera and pixel maps into one of these per object.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // This map after `first`: (this * first)(p) = this(first(p)).
  constexpr Affine2 operator*(const Affine2& first) const {
    return {a * first.a + c * first.b,         b * first.a + d * first.b,
            a * first.c + c * first.d,         b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx,  b * first.tx + d * first.ty + ty};
  }
  constexpr float determinant() const { return a * d - b * c; }
  Affine2 Inverse() const {
    float det = determinant();
    if (std::fabs(det) < 1e-20f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace Engine
