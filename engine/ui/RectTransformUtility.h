#pragma once
#include "engine/core/Vector2.h"

namespace Engine {

class RectTransform;

// Conversions between window pixels (origin bottom left, as pointers report them) and a
// rect's local space, for overlay canvases.
class RectTransformUtility {
 public:
  // False when the rect is scaled to nothing.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  // A rect's pivot in window pixels.
  static Vector2 WorldToScreenPoint(const RectTransform* rect);
};

}  // namespace Engine
