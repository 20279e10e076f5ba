/*
 * Remembers where the pointer went down and reports each drag step relative to it: down at x 300,
 * now at 250, gives -50.
 */
#include "ui/UIDrag_Battle.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(UIDrag_Battle, "GameCore.UIDrag_Battle");

void UIDrag_Battle::OnPointerDown(Engine::PointerEventData& eventData) {
  _pointDownPos = {eventData.position.x, eventData.position.y, 0};
}

void UIDrag_Battle::OnDrag(Engine::PointerEventData& eventData) {
  OnDragXOffectEvent.Invoke(eventData.position.x - _pointDownPos.x);
}

}  // namespace GameCore
