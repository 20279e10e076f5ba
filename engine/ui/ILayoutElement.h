#pragma once
#include "engine/ui/SignatureHash.h"

namespace Engine {

// A component that tells layout groups how big its rect would like to be. A negative
// value means "no opinion"; among the elements of one object the highest priority
// with an opinion wins.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
  // Adds what the sizes above depend on that code may change without telling: fields set
  // directly. The rect, the tree and LayoutElement's setters are watched anyway. False:
  // not known, and a group reading this element checks its sizes on every pass.
  virtual bool AddSizeInputs(SignatureHash& hash) const { return false; }
};

}  // namespace Engine
