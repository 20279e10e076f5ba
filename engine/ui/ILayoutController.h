#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/SignatureHash.h"
#include "engine/ui/Watched.h"

namespace Engine {

class RectTransform;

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
  // For the quick check that spares reading every child's sizes while nothing changes:
  // the controller's own settings (its fields), and the rects whose layout elements the
  // signature reads. False: not known, and the signature is worked out on every pass.
  virtual bool AddOwnSettings(SignatureHash& hash) const { return false; }
  virtual void ListSizedRects(std::vector<RectTransform*>& out) const {}
  // The stamp its settings mark, when AddOwnSettings adds nothing else; null: added every pass.
  virtual const ChangeStamp* settingsStamp() const { return nullptr; }
};

}  // namespace Engine
