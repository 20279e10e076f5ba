#pragma once
#include <cstdint>

namespace Engine {

class Component;
class RectTransform;

// Runs layout over a subtree: every element's sizes are gathered children first, then
// controllers (content size fitters, then layout groups) set sizes parents first; widths
// for the whole tree before heights, so wrapped text knows its width.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
  // Asks for a rebuild of the layout that `rect` belongs to in the next UI pass.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // The outermost rect whose layout includes `rect`: up the chain while the parent has a layout group.
  static RectTransform* FindLayoutRoot(RectTransform* rect);
  // A controller's inputs, hashed.
  static std::uint64_t Signature(Component* controller);
  // Moves on whenever a layout element's settings change (LayoutElement's setters).
  static void ElementsChanged() { ++elementClock_; }
  static unsigned long long elementClock() { return elementClock_; }

 private:
  static void Calculate(RectTransform* rect, int axis);
  static void Control(RectTransform* rect, int axis);
  static inline unsigned long long elementClock_ = 1;
};

}  // namespace Engine
