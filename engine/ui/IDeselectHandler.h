#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// The object stopped being the selected one.
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(PointerEventData& eventData) = 0;
};

}  // namespace Engine
