/*
 * Measures and places children in a row or a column with one shared algorithm. CalcAlongAxis folds
 * the children's sizes into the group's min, preferred and flexible totals, and
 * SetChildrenAlongAxis reads those totals back to divide the rect's real size, so an axis must be
 * calculated before it is laid out. Both take child sizes from GetChildSizes, which keeps
 * measuring and placing in agreement. Along the stacking axis sizes add up; across it the largest
 * child decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled counts as rigid at its current size delta; forceExpand
  // can still widen the slot it is aligned in.
  if (!controlSize) {
    min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? padding->horizontal() : padding->vertical();
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when this axis runs across the stacking direction: a row has isVertical false, so axis 1
  // gives true and axis 0 gives false.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a spacing after each child, so the last one comes off; with no children none was
  // added.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps preferred at or above min, so the interpolation range in SetChildrenAlongAxis does not
  // run backwards.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const float size = axis == 0 ? rt->size().x : rt->size().y;
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    const float inner = size - (axis == 0 ? padding->horizontal() : padding->vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child may fill the inner size, a rigid one stops at preferred, and min wins
      // even when it overflows. With size 200, inner 180, min 50 and preferred 100, the flexible
      // child gets 180 and the rigid one 100.
      const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        SetChildAlongAxis(child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding->left : padding->top;
  float flexibleMultiplier = 0;
  // Space beyond the preferred total either shifts the whole block by the alignment, when nothing
  // is flexible, or is shared by flexibility: a surplus of 100 over a flexible total of 2 gives 50
  // per unit.
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0) {
      // The totals include the padding, which comes off because GetStartOffset is given the size
      // of the content alone, as in the branch above.
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding->horizontal() : padding->vertical()));
    } else {
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0;
  // When space is short of preferred, children sit at the same fraction between min and preferred:
  // totals of 100 and 300 in a size of 200 give 0.5, so a child of 40 to 120 gets 80. Equal totals
  // would divide by zero, so they skip this.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
      // The child keeps its own size and is aligned in its slot: a slot of 100, an own size of 60
      // and alignment 0.5 shift it by 20.
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
    }
    // Advances by the slot, not the child's own size, so the children still add up to the measured
    // total.
    pos += childSize + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::AddSettings(SignatureHash& h) const {
  h.AddFloat(spacing);
  h.AddInt(childForceExpandWidth | childForceExpandHeight << 1 | childControlWidth << 2 | childControlHeight << 3);
}

void HorizontalOrVerticalLayoutGroup::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("spacing", spacing)("childForceExpandWidth", childForceExpandWidth)(
      "childForceExpandHeight", childForceExpandHeight)("childControlWidth", childControlWidth)(
      "childControlHeight", childControlHeight);
}

}  // namespace Engine
