/*
 * Gives layout groups their common ground: choosing the children that take part, keeping totals
 * per axis (0 for width, 1 for height), placing children from the left and top edges, and hashing
 * what the result depends on. In a rebuild CalculateLayoutInputHorizontal comes first, because it
 * refreshes the child list that rectChildren() hands to the later steps. An enabled group is
 * registered with the UIEventSystem until it is disabled.
 */
#include "engine/ui/LayoutGroup.h"

#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

RectTransform* LayoutGroup::rectTransform() const { return AsRect(transform()); }

// Appends without clearing, so a caller that reuses a list must empty it first.
void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    auto* child = AsRect(t->GetChild(i));
    if (!child || !child->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(child)) continue;
    out.push_back(child);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  CollectChildren(rectChildren_);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
}

// With a width of 200, padding of 10 on both sides and 100 required, the surplus is 80, and an
// alignment of 0.5 starts the content at 10 + 40 = 50. Content that is too large makes the surplus
// negative, and any alignment above 0 then moves the start back into the padding or past the edge.
float LayoutGroup::GetStartOffset(int axis, float required) const {
  RectTransform* rt = rectTransform();
  const float size = rt ? (axis == 0 ? rt->size().x : rt->size().y) : 0;
  const float available = size - (axis == 0 ? padding->horizontal() : padding->vertical());
  const float surplus = available - required;
  return (axis == 0 ? padding->left : padding->top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  // Passes on sizeDelta as the size, the same value the signature hashes where ChildSizeIsInput
  // holds.
  const Vector2 sd = child->sizeDelta();
  SetChildAlongAxis(child, axis, pos, axis == 0 ? sd.x : sd.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Compares exact types, so a class derived from one of the three gets null: it may have settings
// that do not mark stamp_.
const ChangeStamp* LayoutGroup::settingsStamp() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(HorizontalLayoutGroup) || type == typeid(VerticalLayoutGroup) || type == typeid(GridLayoutGroup)
             ? &stamp_
             : nullptr;
}

bool LayoutGroup::AddOwnSettings(SignatureHash& h) const {
  h.AddFloat(padding->left);
  h.AddFloat(padding->right);
  h.AddFloat(padding->top);
  h.AddFloat(padding->bottom);
  h.AddInt(static_cast<int>(childAlignment));
  AddSettings(h);
  return true;
}

void LayoutGroup::ListSizedRects(std::vector<RectTransform*>& out) const {
  if (!ReadsChildSizes()) return;
  CollectChildren(out);
}

// Hashes the group's size, its settings and its children in order, so adding, removing or
// reordering a child changes the result. Without a rect it is 0.
std::uint64_t LayoutGroup::LayoutInputsSignature() {
  SignatureHash h;
  RectTransform* rt = rectTransform();
  if (!rt) return 0;
  h.AddVector(rt->size());
  AddOwnSettings(h);
  // Uses its own list, so that taking a signature leaves the children of the last rebuild alone.
  signatureChildren_.clear();
  CollectChildren(signatureChildren_);
  for (RectTransform* child : signatureChildren_) {
    h.AddPointer(child);
    h.AddVector(child->pivot());
    if (!ReadsChildSizes()) continue;
    const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(child);
    for (int axis = 0; axis < 2; ++axis) {
      h.AddFloat(sizes.min[axis]);
      h.AddFloat(sizes.preferred[axis]);
      h.AddFloat(sizes.flexible[axis]);
      // A size that the group sets itself is its output; hashing it would make the group's own
      // work look like a new input.
      if (ChildSizeIsInput(axis)) h.AddFloat(axis == 0 ? child->sizeDelta().x : child->sizeDelta().y);
    }
  }
  return h.value;
}

void LayoutGroup::OnEnable() { UIEventSystem::Get().AddLayoutController(this); }

void LayoutGroup::OnDisable() {
  // There may be no system at this point, and then there is no registration to undo.
  if (UIEventSystem* system = UIEventSystem::Find()) system->RemoveLayoutController(this);
}

void LayoutGroup::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("padding", padding)("childAlignment", childAlignment);
}

}  // namespace Engine
