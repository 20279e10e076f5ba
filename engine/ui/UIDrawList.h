#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Rect.h"

namespace Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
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
// Which graphics there are, and under which groups and masks, is kept until something
// in a canvas's tree changes (Transform::treeVersion); opacities, clips and scales are
// read afresh each time, since they change without the tree.
class UIDrawList {
 public:
  void Collect(const std::vector<Canvas*>& canvasesInOrder, std::vector<UIDrawItem>& out);
  // Walks of the trees so far; tests watch that a tree at rest is not walked again.
  int walks() const { return walks_; }
  // Of the last Collect: moves on when a canvas's tree changed or moved, a rect's size
  // changed or a canvas was scaled. Equal stamps: every rect is where it was.
  std::uint64_t stamp() const { return stamp_; }
  // Moves on whenever Collect hands out other items than the last time (another list, or
  // another opacity, clip or scale for one of them); equal, `out` was left as it was.
  std::uint64_t itemsVersion() const { return itemsVersion_; }

 private:
  struct State {
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    float canvasScale = 1;
    bool operator==(const State&) const = default;
  };
  // Where the state changes: a root canvas, or an object with groups or a mask.
  struct Node {
    int parent = -1;
    Canvas* canvas = nullptr;  // roots only
    std::vector<CanvasGroup*> groups;
    RectTransform* maskRect = nullptr;  // of an enabled mask
  };
  struct Entry {
    Graphic* graphic;
    int node;
  };
  struct Root {
    Canvas* canvas;
    unsigned long long tree;
  };
  bool Current(const std::vector<Canvas*>& canvases) const;
  void Build(const std::vector<Canvas*>& canvases);
  void Visit(Transform* t, int node, bool isRoot);

  std::vector<Root> roots_;
  std::vector<Node> nodes_;
  std::vector<Entry> entries_;
  std::vector<State> states_, previousStates_;
  const std::vector<UIDrawItem>* filled_ = nullptr;  // the list last handed out
  std::uint64_t itemsVersion_ = 0;
  std::uint64_t stamp_ = 0;
  std::uint64_t changes_ = 0;  // ChangeStamp::total() when the states were read
  bool built_ = false;
  int walks_ = 0;
};

}  // namespace Engine
