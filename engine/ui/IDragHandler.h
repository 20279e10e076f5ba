#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// The dragging pointer moved.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
