#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// A pointer left the object; a finger also leaves when it lifts.
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace Engine
