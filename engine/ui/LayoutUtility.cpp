/*
 * Works out how large a rect wants to be by asking the active layout elements on its object and
 * settling their answers through ChosenProperty. GetLayoutProperty settles one property and
 * GetSizes all six in one walk; a change to the rule in one must be matched in the other, because
 * layout signatures are built from GetSizes. No result is kept here: each call walks the elements
 * again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// One layout property as the elements of an object say it: the highest priority wins, the
// largest value among equals, and a negative value says nothing.
struct ChosenProperty {
  float value;
  // Starts at the lowest int, so an offer of any higher priority replaces the fallback held in
  // value.
  int best = INT_MIN;
  // Offers of 50 at priority 0, 30 at priority 1 and -1 at priority 2 leave 30: the higher
  // priority beats the larger value, and the negative offer returns before it can raise best.
  void Offer(float said, int priority) {
    if (priority < best || said < 0) return;
    if (priority > best) {
      value = said;
      best = priority;
    } else if (said > value) {
      value = said;
    }
  }
};
}  // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&),
                                       float fallback) {
  // A null rect gives 0 whatever the fallback is.
  if (!rect) return 0;
  ChosenProperty chosen{fallback};
  const std::vector<void*>& elements = rect->gameObject()->ComponentsAs<ILayoutElement>();
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    const auto* c = static_cast<const Component*>(elements[i]);
    const auto* element = static_cast<const ILayoutElement*>(elements[i + 1]);
    if (!c->isActiveAndEnabled()) continue;
    const int priority = element->layoutPriority();
    // Equal priority still goes on, since a larger value could win.
    if (priority < chosen.best) continue;  // its property is not even asked
    chosen.Offer(property(*element), priority);
  }
  return chosen.value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

// Min and preferred are chosen separately, perhaps from different elements, and then the larger is
// taken: a min of 80 with a preferred of 50 gives 80.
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

// A single enabled LayoutElement with the flag is enough, whatever its priority; a disabled one
// has no say. Null counts as ignored, so callers can skip it.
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
  // Each {0} sets only value, so best keeps its INT_MIN start.
  ChosenProperty chosen[6] = {{0}, {0}, {0}, {0}, {0}, {0}};
  const std::vector<void*>& elements = rect->gameObject()->ComponentsAs<ILayoutElement>();
  for (size_t i = 0; i + 1 < elements.size(); i += 2) {
    const auto* c = static_cast<const Component*>(elements[i]);
    const auto* element = static_cast<const ILayoutElement*>(elements[i + 1]);
    if (!c->isActiveAndEnabled()) continue;
    const int priority = element->layoutPriority();
    // The order here fixes the indices read below: min at 0 and 1, preferred at 2 and 3, flexible
    // at 4 and 5, width before height in each pair.
    const float said[6] = {element->minWidth(),       element->minHeight(),     element->preferredWidth(),
                           element->preferredHeight(), element->flexibleWidth(), element->flexibleHeight()};
    for (int k = 0; k < 6; ++k) chosen[k].Offer(said[k], priority);
  }
  for (int axis = 0; axis < 2; ++axis) {
    out.min[axis] = chosen[axis].value;
    // For the height (axis 1) this takes the larger of slots 1 and 3, the same floor that
    // GetPreferredSize applies.
    out.preferred[axis] = std::max(chosen[axis].value, chosen[2 + axis].value);
    out.flexible[axis] = chosen[4 + axis].value;
  }
  return out;
}

}  // namespace Engine
