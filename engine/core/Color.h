/*
 * A colour value of four floats with constants, multiplication, blending and conversion to bytes.
 * The arithmetic may leave 0..1; only the byte getters clamp.
 */
#pragma once
#include <cstdint>

namespace Engine {

// Linear 0..1 channels, as the editor-facing colour fields are written.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
  static bool FromHex(const char* text, Color& out);

  constexpr bool operator==(const Color&) const = default;
  // Tints channel by channel, alpha included: white changes nothing, and two alphas of 0.5 give
  // 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // t is not clamped: from 0 to 0.5 with t = 3 gives 1.5.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  std::uint8_t R8() const { return To8(r); }
  std::uint8_t G8() const { return To8(g); }
  std::uint8_t B8() const { return To8(b); }
  std::uint8_t A8() const { return To8(a); }

 private:
  static std::uint8_t To8(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    // Adding a half makes the cast round to nearest: 0.5 becomes 128. The clamp above keeps the
    // largest value at 255.5, which truncates to 255.
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
};

}  // namespace Engine
