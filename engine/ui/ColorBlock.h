#pragma once
#include "engine/core/Color.h"

namespace Engine {

// The tints a selectable puts on its target graphic in each state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  // Seconds of real time a change of tint takes.
  float fadeDuration = 0.1f;
};

}  // namespace Engine
