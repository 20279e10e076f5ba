#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// The pointer that went down on the object came up (wherever it is now).
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Engine
