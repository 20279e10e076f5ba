/*
 * Resizes the object's own rect, one axis at a time, to the minimum or preferred size that
 * LayoutUtility reports. It registers as a layout controller while enabled. The signature hashes
 * what the fit depends on, so equal signatures mean that fitting again has nothing new to work
 * from.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SignatureHash.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

REGISTER_COMPONENT(ContentSizeFitter, "Engine.ContentSizeFitter");

void ContentSizeFitter::Fit(int axis) {
  auto* rt = AsRect(transform());
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  // An unconstrained axis is left untouched, so its size stays whatever was set elsewhere.
  if (!rt || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

std::uint64_t ContentSizeFitter::LayoutInputsSignature() {
  SignatureHash h;
  auto* rt = AsRect(transform());
  if (!rt) return 0;
  // Each mode is 0 to 2 and fits in two bits: MinSize across and PreferredSize down give 1 | 2 <<
  // 2, which is 9.
  h.AddInt(static_cast<int>(horizontalFit) | static_cast<int>(verticalFit) << 2);
  // The current size is hashed too, so a resize from elsewhere changes the signature even when the
  // wanted size does not.
  h.AddVector(rt->size());
  for (int axis = 0; axis < 2; ++axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::MinSize) h.AddFloat(LayoutUtility::GetMinSize(rt, axis));
    if (mode == FitMode::PreferredSize) h.AddFloat(LayoutUtility::GetPreferredSize(rt, axis));
  }
  return h.value;
}

bool ContentSizeFitter::AddOwnSettings(SignatureHash& h) const {
  h.AddInt(static_cast<int>(horizontalFit) | static_cast<int>(verticalFit) << 2);
  return true;
}

void ContentSizeFitter::ListSizedRects(std::vector<RectTransform*>& out) const {
  if (auto* rt = AsRect(transform())) out.push_back(rt);
}

void ContentSizeFitter::OnEnable() { UIEventSystem::Get().AddLayoutController(this); }

void ContentSizeFitter::OnDisable() {
  // Find can return null, unlike the use of Get above, so there may be nothing to unregister from.
  if (UIEventSystem* system = UIEventSystem::Find()) system->RemoveLayoutController(this);
}

void ContentSizeFitter::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("horizontalFit", horizontalFit)("verticalFit", verticalFit);
}

}  // namespace Engine
