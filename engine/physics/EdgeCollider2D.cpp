/*
 * Keeps a polyline and hands it to the shape builder as one chain, shifted by the collider's
 * offset. Both ways of replacing the points, SetPoints and a reading Describe, must report it
 * through ShapeChanged.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/ShapeBuilder.h"

namespace Engine {

REGISTER_COMPONENT(EdgeCollider2D, "Engine.EdgeCollider2D");

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("points", points_);
  if (fields.reading()) ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> pts;
  pts.reserve(points_.size());
  for (Vector2 p : points_) pts.push_back(p + offset());
  builder.AddChain(pts);
}

}  // namespace Engine
