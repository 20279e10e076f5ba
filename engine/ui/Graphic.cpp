/*
 * Supplies the defaults a UI graphic falls back on: a solid quad over its rect, a signature made
 * of its colour alone, and a hit test against the same rect. With no RectTransform these defaults
 * draw nothing and report no hit.
 */
#include "engine/ui/Graphic.h"

#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return AsRect(transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the top instead of stopping at the first Canvas, so with nested canvases
  // the outermost one is returned.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void Graphic::PopulateMesh(UIMesh& mesh, const UIDrawContext&) {
  if (RectTransform* rt = rectTransform()) mesh.AddQuad(rt->rect(), color);
}

bool Graphic::AddMeshSignature(SignatureHash& hash) const {
  // Only the plain rectangle is known here; subclasses say for themselves.
  if (typeid(*this) != typeid(Graphic)) return false;
  hash.AddColor(color);
  return true;
}

Ref<Sprite> Graphic::DrawnSprite() const { return nullptr; }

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
