#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn in a UI rectangle. Drawn in hierarchy order under its canvas (later
// siblings on top); hit by pointers when raycastTarget is set.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The root canvas above, or null.
  Canvas* canvas() const;

  // A multiplier on top of color that selectables' colour transitions set; not saved.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // Builds the mesh in the rect's local space. The default is a solid rectangle.
  virtual void PopulateMesh(UIMesh& mesh, const UIDrawContext& context);
  // Whether a point in the rect's local space hits this graphic.
  virtual bool Raycast(Vector2 localPoint) const;

  void Describe(Fields& fields) override;

 private:
  Color tint_ = Color::white();
};

}  // namespace Engine
