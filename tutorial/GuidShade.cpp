/*
 * Draws a flat-coloured rectangle with an optional clear hole, and decides which pointers that
 * rectangle takes. The hole is kept in window pixels and converted to local space again for each
 * mesh build and each hit test, so both work from the rect's current transform.
 */
#include "tutorial/GuidShade.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace GameCode {

REGISTER_COMPONENT(GuidShade, "GameCode.GuidShade");

void GuidShade::SetHole(Engine::Rect screenRect) {
  _hole = screenRect;
  _hasHole = true;
}

Engine::Rect GuidShade::LocalHole() const {
  Engine::RectTransform* rt = rectTransform();
  if (!rt || !_hasHole) return {};
  const Engine::Affine2 toLocal = rt->localToWorld().Inverse();
  const Engine::Vector2 corners[2] = {toLocal.Apply({_hole.xMin(), _hole.yMin()}),
                                      toLocal.Apply({_hole.xMax(), _hole.yMax()})};
  // Enclosing orders the two corners, so a mirrored transform that swaps them still gives a proper
  // rectangle.
  return Engine::Rect::Enclosing(corners);
}

void GuidShade::PopulateMesh(Engine::UIMesh& mesh, const Engine::UIDrawContext&) {
  Engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  const Engine::Rect r = rt->rect();
  if (!_hasHole) {
    mesh.AddQuad(r, color);
    return;
  }
  // Four bands around the hole, the hole cut to the rect.
  const Engine::Rect h = LocalHole();
  // Clamping keeps the bands inside the rect. With the rect spanning -100 to 100 and a hole from
  // 80 to 140, x0 is 80 and x1 is 100, so the right band has no width and is skipped.
  const float x0 = std::clamp(h.xMin(), r.xMin(), r.xMax()), x1 = std::clamp(h.xMax(), r.xMin(), r.xMax());
  const float y0 = std::clamp(h.yMin(), r.yMin(), r.yMax()), y1 = std::clamp(h.yMax(), r.yMin(), r.yMax());
  auto band = [&](float ax, float ay, float bx, float by) {
    if (bx > ax && by > ay) mesh.AddQuad({ax, ay, bx - ax, by - ay}, color);
  };
  band(r.xMin(), r.yMin(), r.xMax(), y0);  // below
  band(r.xMin(), y1, r.xMax(), r.yMax());  // above
  band(r.xMin(), y0, x0, y1);              // left
  band(x1, y0, r.xMax(), y1);              // right
}

bool GuidShade::Raycast(Engine::Vector2 localPoint) const {
  if (!Graphic::Raycast(localPoint)) return false;
  if (passThrough && _hasHole && LocalHole().Contains(localPoint)) return false;
  return true;
}

void GuidShade::Describe(Engine::Fields& fields) {
  Graphic::Describe(fields);
  fields("passThrough", passThrough);
}

}  // namespace GameCode
