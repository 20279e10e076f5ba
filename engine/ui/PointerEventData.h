#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {

// One pointer's state as the UI event system sees it, handed to every handler.
// Positions are window pixels with the origin at the bottom left (as Input gives them).
// Code may build one to simulate a press (call a button's OnPointerDown with it).
class PointerEventData {
 public:
  PointerEventData() = default;
  explicit PointerEventData(int id, Vector2 at = {}) : pointerId(id), position(at), pressPosition(at) {}

  // -1 for the mouse, 0.. for fingers.
  int pointerId = -1;
  Vector2 position;
  // Movement since the last frame.
  Vector2 delta;
  Vector2 pressPosition;
  // Mouse-wheel notches this frame (y up positive), for scroll handlers.
  Vector2 scrollDelta;

  // The object under the pointer this frame (the hit graphic's object).
  Ref<GameObject> pointerCurrentRaycast;
  // The object the pointer entered last; `hovered` is it and its ancestors that got an enter.
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object that took the press (a down or click handler), and what was hit then.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  // The drag handler found at the press.
  Ref<GameObject> pointerDrag;

  bool eligibleForClick = false;
  bool dragging = false;
  // Cleared by OnInitializePotentialDrag handlers that drag at once (sliders).
  bool useDragThreshold = true;
  int clickCount = 0;

  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace Engine
