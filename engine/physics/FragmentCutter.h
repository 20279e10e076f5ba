#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/VectorShape.h"

namespace Engine {

class Sprite;

// One piece of a cut outline: its polygon around its own centroid, and the art that
// falls inside it, in the same frame.
struct FragmentPiece {
  std::vector<Vector2> outline;  // convex when the cut outline was convex; around the centroid
  Vector2 centroid;              // in the outline's space
  float area = 0;
  std::vector<VectorShape> art;  // the sprite's shapes clipped to the piece, around the centroid
  Vector2 artMin, artSize;       // the box around the art and the outline, around the centroid
};

// Cuts outlines into Voronoi cells and clips vector art to them. Pure geometry: the
// same outline, count and seed always give the same pieces.
class FragmentCutter {
 public:
  // A half plane: the points p with Dot(normal, p) <= offset.
  struct HalfPlane {
    Vector2 normal;
    float offset = 0;
  };

  // The part of `polygon` inside the half plane (Sutherland-Hodgman, one edge).
  static std::vector<Vector2> Clip(const std::vector<Vector2>& polygon, const HalfPlane& plane);
  static float Area(const std::vector<Vector2>& polygon);  // signed: positive counter-clockwise
  static Vector2 Centroid(const std::vector<Vector2>& polygon);
  static bool Contains(const std::vector<Vector2>& polygon, Vector2 point);

  // About `count` seed points spread inside `outline`, from `seed`.
  static std::vector<Vector2> Seeds(const std::vector<Vector2>& outline, int count, std::uint32_t seed);

  // The Voronoi cells of `seeds` inside `outline`; each cell comes with the half planes
  // that bound its region (the outline itself is not among them).
  struct Cell {
    std::vector<Vector2> polygon;
    std::vector<HalfPlane> planes;
  };
  static std::vector<Cell> Voronoi(const std::vector<Vector2>& outline, const std::vector<Vector2>& seeds);

  // Cuts `outline` (in the sprite's local space: the pivot at the origin, world units
  // times `scale`) into about `count` pieces, each with the part of `sprite`'s art that
  // lies in its cell. Tiny slivers are left out. `sprite` may be null (no art).
  static std::vector<FragmentPiece> Cut(const std::vector<Vector2>& outline, int count, std::uint32_t seed,
                                        const Sprite* sprite, Vector2 scale);
};

}  // namespace Engine
