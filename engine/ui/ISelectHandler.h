#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// The object became the selected one (focus).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(PointerEventData& eventData) = 0;
};

}  // namespace Engine
