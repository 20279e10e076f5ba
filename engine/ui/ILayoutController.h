#pragma once
#include <cstdint>

namespace Engine {

// A component that sets rect sizes and positions during a layout rebuild: width first
// for the whole tree, then height.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers that size their own rect (content size fitters) run before the others
  // of the same object.
  virtual bool controlsSelf() const { return false; }
  // A hash of everything the controller's result depends on; the event system rebuilds
  // a layout only when this changes.
  virtual std::uint64_t LayoutInputsSignature() { return 0; }
};

}  // namespace Engine
