#pragma once
#include <vector>

#include <box2d/b2_fixture.h>

#include "engine/core/Vector2.h"
#include "engine/physics/BodySpaceMap.h"

class b2Body;

namespace Engine {

// Engine internal: turns the shapes a collider describes in its own space into
// fixtures of its body. Shapes too small or degenerate to simulate are left out.
class ShapeBuilder {
 public:
  ShapeBuilder(b2Body* body, const b2FixtureDef& def, const BodySpaceMap& map, std::vector<b2Fixture*>& out)
      : body_(body), def_(def), map_(map), out_(out) {}

  void AddCircle(Vector2 center, float radius);
  // A polygon outline, concave allowed; split into convex pieces as needed.
  void AddPolygon(const std::vector<Vector2>& points, float edgeRadius = 0);
  // An open polyline. Box2D chains collide on one side only: the chain is laid from
  // right to left (reversing a left-to-right line), so that side faces up and the
  // ground is solid from above.
  void AddChain(const std::vector<Vector2>& points);

  int skipped() const { return skipped_; }

 private:
  void AddPiece(const std::vector<Vector2>& bodyPoints, float radius);

  b2Body* body_;
  b2FixtureDef def_;
  BodySpaceMap map_;
  std::vector<b2Fixture*>& out_;
  int skipped_ = 0;
};

}  // namespace Engine
