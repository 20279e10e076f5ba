#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A circle around the offset; the radius follows the larger of the transform's scales.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Describe(Fields& fields) override;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace Engine
