/*
 * Declares a component that turns the engine's pointer callbacks into events listeners can
 * subscribe to, each carrying x and y.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIEvent.h"

namespace GameCore {

// Reports a pointer's press, release and drag steps over a UI area, in screen pixels.
class UIDragController : public Engine::Behaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler {
 public:
  Engine::UIEvent<float, float> OnClickDownEvent;
  Engine::UIEvent<float, float> OnClickUpEvent;
  // Carries the pointer's current position, not the distance moved; a listener that needs a
  // distance keeps the position from OnClickDownEvent.
  Engine::UIEvent<float, float> OnDragEvent;

  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  // Empty because the start of a drag raises no event of its own.
  void OnBeginDrag(Engine::PointerEventData& eventData) override {}
  void OnDrag(Engine::PointerEventData& eventData) override;
};

}  // namespace GameCore
