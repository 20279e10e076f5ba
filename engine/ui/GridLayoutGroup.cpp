/*
 * Lays children out in a grid of equal cells. The horizontal calculation reports widths from the
 * child count and the constraint; the vertical one reports heights, which for a flexible grid
 * depend on the width the rect already has. The horizontal layout pass then only sizes the
 * children, and the vertical pass places them on both axes, so it needs the rect's final width and
 * height.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

REGISTER_COMPONENT(GridLayoutGroup, "Engine.GridLayoutGroup");

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  const int count = std::max(1, constraintCount.value());
  int minColumns, preferredColumns;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = count;
  } else if (constraint == Constraint::FixedRowCount) {
    // Integer division rounded up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
    minColumns = preferredColumns = (n + count - 1) / count;
  } else {
    minColumns = 1;
    // Aims for a roughly square grid: 7 children prefer ceil(2.65) = 3 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // Each column brings a spacing, and the one after the last column is taken off again: 3 cells of
  // 100 with spacing 10 and no padding make 110 * 3 - 10 = 320.
  SetLayoutInputForAxis(padding->horizontal() + (cellSize->x + spacing->x) * minColumns - spacing->x,
                        padding->horizontal() + (cellSize->x + spacing->x) * preferredColumns - spacing->x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  const int count = std::max(1, constraintCount.value());
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = (n + count - 1) / count;
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = count;
  } else {
    const float width = rectTransform() ? rectTransform()->size().x : 0;
    // The added spacing makes up for the last cell having none after it, and 0.001 keeps an exact
    // fit from losing a column to rounding: an unpadded width of 320 with cells of 100 and spacing
    // 10 gives floor(330.001 / 110) = 3.
    const int columns = std::max(
        1, static_cast<int>(std::floor((width - padding->horizontal() + spacing->x + 0.001f) / (cellSize->x + spacing->x))));
    minRows = (n + columns - 1) / columns;
  }
  const float space = padding->vertical() + (cellSize->y + spacing->y) * minRows - spacing->y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  if (axis == 0) {
    // Sizes only; positions need both axes and come with the vertical pass.
    for (RectTransform* child : children) {
      // Both anchors go to one point, so the size delta set next is the child's size itself, not a
      // difference from the parent's.
      child->SetAnchors({0, 1}, {0, 1});
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  RectTransform* rt = rectTransform();
  // Leaving on an empty list also keeps the upper bounds of the clamps below at 1 or more.
  if (!rt || children.empty()) return;
  const int n = static_cast<int>(children.size());
  const Vector2 size = rt->size();
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = std::max(1, constraintCount.value());
    cellsY = (n + cellsX - 1) / cellsX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = std::max(1, constraintCount.value());
    cellsX = (n + cellsY - 1) / cellsY;
  } else {
    if (cellSize->x + spacing->x > 0)
      cellsX = std::max(1, static_cast<int>(std::floor((size.x - padding->horizontal() + spacing->x + 0.001f) /
                                                      (cellSize->x + spacing->x))));
    if (cellSize->y + spacing->y > 0)
      cellsY = std::max(1, static_cast<int>(std::floor((size.y - padding->vertical() + spacing->y + 0.001f) /
                                                      (cellSize->y + spacing->y))));
  }
  // The corner's number splits into two bits: LowerLeft is 2, giving cornerX 0 and cornerY 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Only the cells in use count towards the block that is aligned: 2 children filling rows in a
    // 5 by 4 grid give actualX 2 and actualY 1.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, (n + perMainAxis - 1) / perMainAxis);
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, (n + perMainAxis - 1) / perMainAxis);
  }
  const Vector2 required{actualX * cellSize->x + (actualX - 1) * spacing->x,
                         actualY * cellSize->y + (actualY - 1) * spacing->y};
  const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the used columns, not the available ones: with actualX 3, column 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize->x + spacing->x) * x, cellSize->x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize->y + spacing->y) * y, cellSize->y);
  }
}

void GridLayoutGroup::AddSettings(SignatureHash& h) const {
  h.AddVector(cellSize);
  h.AddVector(spacing);
  // Packs the three enums without overlap: the corner in bits 0 and 1, the axis in bit 2, the
  // constraint from bit 3 up.
  h.AddInt(static_cast<int>(startCorner) | static_cast<int>(startAxis) << 2 | static_cast<int>(constraint) << 3);
  h.AddInt(constraintCount);
}

void GridLayoutGroup::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("cellSize", cellSize)("spacing", spacing)("startCorner", startCorner)("startAxis", startAxis)(
      "constraint", constraint)("constraintCount", constraintCount);
}

}  // namespace Engine
