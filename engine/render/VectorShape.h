#pragma once
#include <optional>

#include "engine/core/Color.h"
#include "engine/render/VectorPath.h"

namespace Engine {

enum class FillRule { NonZero, EvenOdd };

// One filled and/or outlined shape of a vector sprite.
struct VectorShape {
  VectorPath path;
  FillRule fillRule = FillRule::NonZero;
  std::optional<Color> fill;
  // When both are set, the fill is a vertical gradient over the shape's height instead.
  std::optional<Color> gradientTop, gradientBottom;
  std::optional<Color> stroke;
  float strokeWidth = 0;  // in the path's units, centred on the outline

  bool paintsSomething() const { return fill || (gradientTop && gradientBottom) || (stroke && strokeWidth > 0); }

  static VectorShape Filled(VectorPath path, Color fill) {
    VectorShape s;
    s.path = std::move(path);
    s.fill = fill;
    return s;
  }
  static VectorShape Outlined(VectorPath path, Color stroke, float width) {
    VectorShape s;
    s.path = std::move(path);
    s.stroke = stroke;
    s.strokeWidth = width;
    return s;
  }
};

}  // namespace Engine
