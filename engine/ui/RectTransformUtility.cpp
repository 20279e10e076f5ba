/*
 * Maps window points into a rect's local space through the inverse of localToWorld(), and tests
 * containment there, so rotated and scaled rects work too.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              Vector2& local) {
  if (!rect) return false;
  const Affine2 m = rect->localToWorld();
  // A collapsed matrix has no inverse; `local` is left untouched.
  if (std::fabs(m.determinant()) < 1e-12f) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
  const Rect r = rect->rect();
  // Borders count as inside, so a point on a shared edge hits both rects.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const RectTransform* rect) {
  if (!rect) return {};
  Vector3 p = rect->position();
  return {p.x, p.y};
}

}  // namespace Engine
