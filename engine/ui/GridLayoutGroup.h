/*
 * Declares a layout group that gives its children one fixed cell size, so its result depends on
 * its own settings, its rect and the number of children, but not on the children's sizes. The
 * settings are watched fields tied to the inherited stamp.
 */
#pragma once
#include "engine/core/Vector2.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in a grid of equal cells, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
 public:
  // The order matters: placement reads the low bit as right and the next as lower, and AddSettings
  // leaves two bits for the value.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Watched<Vector2> cellSize{stamp_, Vector2{100, 100}};
  Watched<Vector2> spacing{stamp_};
  Watched<Corner> startCorner{stamp_, Corner::UpperLeft};
  Watched<Axis> startAxis{stamp_, Axis::Horizontal};
  Watched<Constraint> constraint{stamp_, Constraint::Flexible};
  // The number of columns or rows, whichever the constraint fixes; values below 1 are laid out as
  // 1, and a flexible grid is placed without it.
  Watched<int> constraintCount{stamp_, 2};

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void Describe(Fields& fields) override;

 protected:
  bool ChildSizeIsInput(int) const override { return false; }
  bool ReadsChildSizes() const override { return false; }
  void AddSettings(SignatureHash& hash) const override;

 private:
  void SetCellsAlongAxis(int axis);
};

TR_NAMED_ENUM(GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
TR_NAMED_ENUM(GridLayoutGroup::Axis, "Horizontal", "Vertical");
TR_NAMED_ENUM(GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount");

}  // namespace Engine
