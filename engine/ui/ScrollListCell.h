#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {

// A component on a scroll list's cell template that shows the list's item it is given.
// Cells are recycled: SetItem comes again whenever a cell shows another item.
class ScrollListCell : public Behaviour {
 public:
  virtual void SetItem(int index, const std::string& text) = 0;
};

}  // namespace Engine
