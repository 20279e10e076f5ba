#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace Engine {

// A polygon outline in the collider's space (plus the offset), either winding. Concave
// outlines are split into convex pieces of at most eight points; see shapeCount().
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void Describe(Fields& fields) override;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  // The old engine's default: a unit square.
  std::vector<Vector2> points_ = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace Engine
