#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// A pointer went down on the object.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Engine
