#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// A press landed on a drag handler; it may turn off the drag threshold.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
