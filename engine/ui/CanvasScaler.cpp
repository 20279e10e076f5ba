/*
 * Turns a window size into one scale factor by comparing it with the reference resolution, and
 * falls back to a fixed or neutral factor when a size is unusable.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Engine {

REGISTER_COMPONENT(CanvasScaler, "Engine.CanvasScaler");

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution->x <= 0 || referenceResolution->y <= 0)
    return scaleFactor > 0 ? scaleFactor : 1.0f;
  // A zero side would reach log2 as minus infinity in the blend below.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  const float sx = screen.x / referenceResolution->x, sy = screen.y / referenceResolution->y;
  float scale = 1;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blended in log space, so that doubling one side and halving the other cancel out.
      float m = std::clamp(matchWidthOrHeight.value(), 0.0f, 1.0f);
      // For a 3840x1080 window and a 1920x1080 reference, sx is 2 and sy is 1; an even blend gives
      // 2^0.5, about 1.41, where Expand gives 1 and Shrink 2.
      scale = std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
      break;
    }
    case ScreenMatchMode::Expand: scale = std::min(sx, sy); break;
    case ScreenMatchMode::Shrink: scale = std::max(sx, sy); break;
  }
  return scale > 0 ? scale : 1.0f;
}

void CanvasScaler::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("uiScaleMode", uiScaleMode)("referenceResolution", referenceResolution)("screenMatchMode", screenMatchMode)(
      "matchWidthOrHeight", matchWidthOrHeight)("scaleFactor", scaleFactor);
}

}  // namespace Engine
