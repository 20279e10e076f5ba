#pragma once
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// A row or a column of children with spacing. When it controls a child's size on an
// axis it gives the child its min to preferred size, plus a share of any space left over
// by flexibility; childForceExpand makes every child flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  Watched<float> spacing{stamp_, 0};
  Watched<bool> childForceExpandWidth{stamp_, true};
  Watched<bool> childForceExpandHeight{stamp_, true};
  Watched<bool> childControlWidth{stamp_, true};
  Watched<bool> childControlHeight{stamp_, true};

  void Describe(Fields& fields) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
  bool ChildSizeIsInput(int axis) const override { return axis == 0 ? !childControlWidth : !childControlHeight; }
  void AddSettings(SignatureHash& hash) const override;

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

}  // namespace Engine
