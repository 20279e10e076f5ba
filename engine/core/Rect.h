/*
 * A plain axis-aligned rectangle, stored as its low corner and size, with edges and centre worked
 * out on demand. Enclosing builds one from points.
 */
#pragma once
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "engine/core/Vector2.h"

namespace Engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  // The low edges are inside and the high edges outside, so rectangles side by side never share a
  // point.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;

  // The smallest rectangle around the points (anything with an x and a y); all zero for
  // no points.
  template <class Points>
  static constexpr Rect Enclosing(const Points& points) {
    auto it = std::begin(points);
    const auto end = std::end(points);
    if (it == end) return {};
    float x0 = it->x, x1 = it->x, y0 = it->y, y1 = it->y;
    for (; it != end; ++it) {
      x0 = std::min(x0, it->x);
      x1 = std::max(x1, it->x);
      y0 = std::min(y0, it->y);
      y1 = std::max(y1, it->y);
    }
    // Points (1,2) and (4,6) give {1, 2, 3, 4}; Contains is then false for (4,6), which lies on
    // the high edges.
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static constexpr Rect Enclosing(std::initializer_list<Vector2> points) {
    // The explicit template argument is needed: a plain Enclosing(points) would pick this overload
    // again and recurse forever.
    return Enclosing<std::initializer_list<Vector2>>(points);
  }
};

}  // namespace Engine
