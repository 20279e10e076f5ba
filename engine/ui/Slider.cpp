/*
 * Keeps a number within two limits and shows it by moving the anchors of a fill and a handle.
 * Pointer presses and drags become a normalised position along the slider's axis, which is mapped
 * to the limits and stored through Set, as are the value and limit setters. Set clamps, redraws
 * and then tells the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

REGISTER_COMPONENT(Slider, "Engine.Slider");

// The limits are sorted first because std::clamp needs lo <= hi, and minValue may be above
// maxValue.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  const bool changed = next != value_;
  value_ = next;
  // Redrawn even when the value stays, since a moved limit changes its normalised position.
  // Listeners run last and find the value and visuals up to date.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

// Uses the limits unsorted, so from 10 to 0 a position of 0.25 gives 7.5.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(v))); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  auto along = [a](Vector2 v, float value) {
    if (a == 0) {
      v.x = value;
    } else {
      v.y = value;
    }
    return v;
  };
  // At n = 0.3 the fill spans 0..0.3 along the axis, or 0.7..1 when reversed; across the axis it
  // stays full.
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    if (reversed()) {
      lo = along(lo, 1 - n);
    } else {
      hi = along(hi, n);
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed() ? 1 - n : n;
    handle->SetAnchors(along({0, 0}, at), along({1, 1}, at));
  }
}

RectTransform* Slider::ClickRect() const {
  if (RectTransform* h = handleRect.get(); h && h->parentRectTransform()) return h->parentRectTransform();
  if (RectTransform* f = fillRect.get(); f && f->parentRectTransform()) return f->parentRectTransform();
  return AsRect(transform());
}

void Slider::UpdateDrag(const PointerEventData& d) {
  RectTransform* area = ClickRect();
  if (!area) return;
  const Rect r = area->rect();
  const float size = axis() == 0 ? r.width : r.height;
  Vector2 local;
  if (size <= 0 || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, d.position, local)) return;
  // Measured from the rect's corner: with x = -100, width 200 and no grab offset, a local x of 50
  // gives 150 / 200 = 0.75.
  local = local - Vector2{r.x, r.y} - offset_;
  const float t = Mathf::Clamp01((axis() == 0 ? local.x : local.y) / size);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& d) {
  Selectable::OnPointerDown(d);
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Cleared on each press, or the offset of an earlier grab would shift this one.
  offset_ = {};
  RectTransform* handle = handleRect.get();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, d.position)) {
    // Grabbing the handle keeps it under the pointer instead of jumping its centre there.
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, d.position, local)) {
      const Rect hr = handle->rect();
      offset_ = local - hr.center();
    }
  } else {
    UpdateDrag(d);
  }
}

void Slider::OnDrag(PointerEventData& d) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(d);
}

void Slider::OnInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the value within the limits and places the rects without calling listeners.
  Set(value_, false);
}

// direction, fillRect and handleRect are plain fields with no setter, so changes to them show up
// here.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields("fillRect", fillRect)("handleRect", handleRect)("direction", direction)("minValue", minValue_)(
      "maxValue", maxValue_)("wholeNumbers", wholeNumbers_)("value", value_);
  // Clamped after all fields are read, when both limits and the rounding flag are known.
  if (fields.reading()) value_ = Clamp(value_);
}

}  // namespace Engine
