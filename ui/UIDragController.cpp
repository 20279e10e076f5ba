/*
 * Forwards the screen position of each press, release and drag step to the matching event as plain
 * x and y; nothing is remembered between calls, so each event stands alone.
 */
#include "ui/UIDragController.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(UIDragController, "GameCore.UIDragController");

void UIDragController::OnPointerDown(Engine::PointerEventData& eventData) {
  OnClickDownEvent.Invoke(eventData.position.x, eventData.position.y);
}

void UIDragController::OnPointerUp(Engine::PointerEventData& eventData) {
  OnClickUpEvent.Invoke(eventData.position.x, eventData.position.y);
}

void UIDragController::OnDrag(Engine::PointerEventData& eventData) {
  OnDragEvent.Invoke(eventData.position.x, eventData.position.y);
}

}  // namespace GameCore
