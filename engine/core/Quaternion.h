#pragma once
#include <cmath>

#include "engine/core/Vector3.h"

namespace Engine {

// A rotation about z only, in the quaternion form that stunt code compares and
// interpolates. The game is side-view, so x and y rotations never occur.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    float half = zDeg * 3.14159265358979f / 360.0f;
    return {0, 0, std::sin(half), std::cos(half)};
  }
  // The z angle in degrees, 0..360 as the engine reports Euler angles.
  float zAngle() const {
    float deg = 2.0f * std::atan2(z, w) * 180.0f / 3.14159265358979f;
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
  }
  Vector3 eulerAngles() const { return {0, 0, zAngle()}; }
  static float Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = d > 1 ? 1 : d;
    return 2.0f * std::acos(d) * 180.0f / 3.14159265358979f;
  }
  Vector3 operator*(Vector3 v) const {
    float rad = 2.0f * std::atan2(z, w);
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  }
};

}  // namespace Engine
