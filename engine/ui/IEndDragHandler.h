#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// The dragging pointer came up.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
