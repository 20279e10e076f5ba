#pragma once
#include <array>
#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {

// Splits simple polygons (either winding) into convex pieces the physics world can take.
class ConvexDecomposition {
 public:
  // Convex pieces of at most `maxVertices` vertices, counter-clockwise. Repeated and
  // collinear points are dropped first; a degenerate polygon gives no pieces.
  static std::vector<std::vector<Vector2>> Decompose(const std::vector<Vector2>& polygon, int maxVertices);
  // Ear clipping: triangles as indices into `polygon`, which must be counter-clockwise
  // without repeated points. A self-intersecting outline still ends, with what it could cut.
  static std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& polygon);
  // Removes repeated and collinear points and makes the winding counter-clockwise.
  static std::vector<Vector2> Clean(const std::vector<Vector2>& polygon, float tolerance);
  static float SignedArea(const std::vector<Vector2>& polygon);
  static bool IsConvex(const std::vector<Vector2>& polygon);
};

}  // namespace Engine
