#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&),
                                       float fallback) {
  if (!rect) return 0;
  float result = fallback;
  int best = INT_MIN;
  const std::vector<void*>& elements = rect->gameObject()->ComponentsAs<ILayoutElement>();
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    const auto* c = static_cast<const Component*>(elements[i]);
    const auto* element = static_cast<const ILayoutElement*>(elements[i + 1]);
    if (!c->isActiveAndEnabled()) continue;
    const int priority = element->layoutPriority();
    if (priority < best) continue;
    const float value = property(*element);
    if (value < 0) continue;
    if (priority > best) {
      result = value;
      best = priority;
    } else if (value > result) {
      result = value;
    }
  }
  return result;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (axis == 0)
    return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0),
                    GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
  return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0),
                  GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (!rect) return true;
  // Asked for every child of every group each frame: the remembered list, no copy.
  const std::vector<void*>& elements = rect->gameObject()->ComponentsAs<LayoutElement>();
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    const auto* e = static_cast<const LayoutElement*>(elements[i + 1]);
    if (e->isActiveAndEnabled() && e->ignoreLayout()) return true;
  }
  return false;
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform* rect) {
  // The six properties in one walk over the elements, each chosen as GetLayoutProperty
  // chooses it.
  Sizes out;
  if (!rect) return out;
  float value[6] = {0, 0, 0, 0, 0, 0};
  int best[6] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
  const std::vector<void*>& elements = rect->gameObject()->ComponentsAs<ILayoutElement>();
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    const auto* c = static_cast<const Component*>(elements[i]);
    const auto* element = static_cast<const ILayoutElement*>(elements[i + 1]);
    if (!c->isActiveAndEnabled()) continue;
    const int priority = element->layoutPriority();
    const float said[6] = {element->minWidth(),       element->minHeight(),     element->preferredWidth(),
                           element->preferredHeight(), element->flexibleWidth(), element->flexibleHeight()};
    for (int k = 0; k < 6; ++k) {
      if (priority < best[k] || said[k] < 0) continue;
      if (priority > best[k]) {
        value[k] = said[k];
        best[k] = priority;
      } else if (said[k] > value[k]) {
        value[k] = said[k];
      }
    }
  }
  for (int axis = 0; axis < 2; ++axis) {
    out.min[axis] = value[axis];
    out.preferred[axis] = std::max(value[axis], value[2 + axis]);
    out.flexible[axis] = value[4 + axis];
  }
  return out;
}

}  // namespace Engine
