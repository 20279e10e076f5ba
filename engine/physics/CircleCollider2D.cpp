/*
 * Describes a circle by offset and radius, and asks for a rebuild when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/ShapeBuilder.h"

namespace Engine {

REGISTER_COMPONENT(CircleCollider2D, "Engine.CircleCollider2D");

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::Describe(Fields& fields) {
  Collider2D::Describe(fields);
  fields("radius", radius_);
  // Reading bypasses SetRadius, so the shapes would keep the old radius without this call.
  if (fields.reading()) ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddCircle(offset(), radius_); }

}  // namespace Engine
