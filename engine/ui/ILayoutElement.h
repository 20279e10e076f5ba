#pragma once
#include "engine/ui/SignatureHash.h"
#include "engine/ui/Watched.h"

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
  // The stamp that every input of AddSizeInputs marks, so that layout's quick check
  // compares a count instead of the inputs. Null: the inputs are added every pass.
  virtual const ChangeStamp* sizeStamp() const { return nullptr; }
  // For elements whose sizes have no inputs beyond the rect, the tree and the clocks.
  static const ChangeStamp* NoSizeInputs() {
    static const ChangeStamp never;
    return &never;
  }
};

}  // namespace Engine
