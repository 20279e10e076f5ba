/*
 * Holds the four paddings of a layout group and converts them to and from JSON. Reading accepts
 * several shapes, while writing produces just the four-element array.
 */
#pragma once
#include "engine/core/Fields.h"

namespace Engine {

// Padding inside a layout group, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;

  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
  constexpr bool operator==(const RectOffset&) const = default;
};

// [left, right, top, bottom], or {"left": .., "right": .., "top": .., "bottom": ..}.
template <>
struct FieldCodec<RectOffset> {
  static void Read(const nlohmann::json& j, RectOffset& v, FieldContext&) {
    if (j.is_object()) {
      v = {j.value("left", 0.0f), j.value("right", 0.0f), j.value("top", 0.0f), j.value("bottom", 0.0f)};
      return;
    }
    // A bare number pads all four sides alike: 8 reads as {8, 8, 8, 8}.
    if (j.is_number()) {
      float all = j.get<float>();
      v = {all, all, all, all};
      return;
    }
    // at() throws when the value is not an array or has fewer than four elements.
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
  }
  static void Write(nlohmann::json& j, const RectOffset& v, FieldContext&) { j = {v.left, v.right, v.top, v.bottom}; }
};

}  // namespace Engine
