#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Down and up on the same object, with no drag between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace Engine
