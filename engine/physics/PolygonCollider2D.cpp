/*
 * Keeps a polygon outline and passes it, shifted by the collider's offset, to ShapeBuilder;
 * replacing the points or reading them from fields reports a changed shape.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/ShapeBuilder.h"

namespace Engine {

REGISTER_COMPONENT(PolygonCollider2D, "Engine.PolygonCollider2D");

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("points", points_);
  // Writing fields out leaves the points as they were.
  if (fields.reading()) ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> pts;
  pts.reserve(points_.size());
  for (Vector2 p : points_) pts.push_back(p + offset());
  builder.AddPolygon(pts);
}

}  // namespace Engine
