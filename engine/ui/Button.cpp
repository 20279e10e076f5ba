/*
 * Sends pointer clicks and direct Press calls through one active and interactable check before
 * onClick fires.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine {

REGISTER_COMPONENT(Button, "Engine.Button");

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace Engine
