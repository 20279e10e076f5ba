/*
 * Routes each change of an on/off state through one private setter, which stores it, enables or
 * disables the linked graphic to match and then tells the listeners if asked.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Engine {

REGISTER_COMPONENT(Toggle, "Engine.Toggle");

void Toggle::Set(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  if (Graphic* g = graphic.get()) g->SetEnabled(on);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // The value stays the same here, so only the graphic is updated.
  Set(isOn_, false);
}

void Toggle::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields("graphic", graphic)("isOn", isOn_);
}

}  // namespace Engine
