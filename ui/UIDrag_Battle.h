#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/UIEvent.h"

namespace GameCore {

// Reports how far a pointer has been dragged sideways since it went down, in screen
// pixels (negative to the left).
class UIDrag_Battle : public Engine::Behaviour,
                      public Engine::IPointerDownHandler,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler {
 public:
  Engine::UIEvent<float> OnDragXOffectEvent;

  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnBeginDrag(Engine::PointerEventData& eventData) override {}
  void OnDrag(Engine::PointerEventData& eventData) override;

 private:
  Engine::Vector3 _pointDownPos;
};

}  // namespace GameCore
