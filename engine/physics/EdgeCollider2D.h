#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace Engine {

// An open polyline (ground lines), made as one Box2D chain. Chains collide on one
// side only; the chain is laid so that side faces up: a line from left to right is
// solid from above, and a body below it passes through. Lines drawn right to left
// are taken the same way.
class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void Describe(Fields& fields) override;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  std::vector<Vector2> points_ = {{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace Engine
