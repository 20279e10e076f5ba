#pragma once
#include <optional>
#include <vector>

#include "engine/core/Rect.h"

namespace Engine {

class Canvas;
class Graphic;
class Transform;

// One graphic in draw order, with what the tree above it says about it.
struct UIDrawItem {
  Graphic* graphic = nullptr;
  float alpha = 1;            // product of the canvas groups above
  bool blocksRaycasts = true; // every group above lets pointers hit
  std::optional<Rect> clip;   // RectMask2D clipping, world space (y up)
  float canvasScale = 1;
};

// The graphics of the root canvases in draw order (canvases by sortingOrder; within a
// canvas, parents before children and siblings in order). Pointers hit the last first.
class UIDrawList {
 public:
  static void Collect(const std::vector<Canvas*>& canvasesInOrder, std::vector<UIDrawItem>& out);

 private:
  struct State {
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    float canvasScale = 1;
  };
  static void Visit(Transform* t, State state, bool isRoot, std::vector<UIDrawItem>& out);
};

}  // namespace Engine
