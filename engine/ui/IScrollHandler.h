#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// The mouse wheel turned over the object (eventData.scrollDelta, in notches).
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace Engine
