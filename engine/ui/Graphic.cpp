#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void Graphic::PopulateMesh(UIMesh& mesh, const UIDrawContext&) {
  if (RectTransform* rt = rectTransform()) mesh.AddQuad(rt->rect(), color);
}

bool Graphic::Raycast(Vector2 localPoint) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Rect r = rt->rect();
  return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() && localPoint.y <= r.yMax();
}

void Graphic::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("color", color)("raycastTarget", raycastTarget);
}

}  // namespace Engine
