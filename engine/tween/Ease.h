#pragma once

namespace Engine {

// Easing curves for tweens. Layout files store an ease by its number, so new
// curves go at the end and the numbers never change.
enum class Ease : int {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  InCubic = 4,
  OutCubic = 5,
  InOutCubic = 6,
  InBack = 7,
  OutBack = 8,
  InOutBack = 9,
  InElastic = 10,
  OutElastic = 11,
  InOutElastic = 12,
  InSine = 13,
  OutSine = 14,
  InOutSine = 15,
  InBounce = 16,
  OutBounce = 17,
  InOutBounce = 18,
};

namespace Easing {
// The eased share of a tween at share `t` (0..1). 0 and 1 map to themselves; back and
// elastic curves overshoot in between. An unknown value falls back to OutQuad.
float Evaluate(Ease ease, float t);
}  // namespace Easing

}  // namespace Engine
