#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A box around the offset, optionally with rounded edges of `edgeRadius` outside it.
class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

  void Describe(Fields& fields) override;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;

 private:
  Vector2 size_ = {1, 1};
  float edgeRadius_ = 0;
};

}  // namespace Engine
