#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// A pointer moved onto the object (or a child of it).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace Engine
