#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EnumField.h"

namespace Engine {

// How a root canvas turns window pixels into canvas units. The default scales a
// 1920x1080 layout with the window, blending width and height equally in log space,
// so at 1280x720 the layout fills the window exactly at a factor of 2/3.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.5f;
  // The factor of ConstantPixelSize.
  float scaleFactor = 1;

  // Window pixels per canvas unit for a window of this size.
  float ComputeScaleFactor(Vector2 screenSize) const;

  void Describe(Fields& fields) override;
};

TR_NAMED_ENUM(CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
TR_NAMED_ENUM(CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

}  // namespace Engine
