/*
 * Describes a box as four corners around the offset and asks for a rebuild when its size or edge
 * radius changes.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/ShapeBuilder.h"

namespace Engine {

REGISTER_COMPONENT(BoxCollider2D, "Engine.BoxCollider2D");

void BoxCollider2D::SetSize(Vector2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  if (radius == edgeRadius_) return;
  edgeRadius_ = radius;
  ShapeChanged();
}

void BoxCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("size", size_)("edgeRadius", edgeRadius_);
  // Reading stores the fields without going through the setters, so the rebuild is requested here.
  if (fields.reading()) ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
  // Taking absolute values keeps the corners counter-clockwise for negative sizes: a width of -2
  // gives hx = 1.
  const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  const Vector2 o = offset();
  builder.AddPolygon({{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}},
                     edgeRadius_);
}

}  // namespace Engine
