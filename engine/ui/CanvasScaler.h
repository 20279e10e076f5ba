#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Watched.h"

namespace Engine {

// How a root canvas turns window pixels into canvas units. The default scales a
// 1920x1080 layout with the window, blending width and height equally in log space,
// so at 1280x720 the layout fills the window exactly at a factor of 2/3.
class CanvasScaler : public Behaviour {
 private:
  ChangeStamp stamp_;

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  Watched<ScaleMode> uiScaleMode{stamp_, ScaleMode::ScaleWithScreenSize};
  Watched<Vector2> referenceResolution{stamp_, Vector2{1920, 1080}};
  Watched<ScreenMatchMode> screenMatchMode{stamp_, ScreenMatchMode::MatchWidthOrHeight};
  // 0 matches the width, 1 the height.
  Watched<float> matchWidthOrHeight{stamp_, 0.5f};
  // The factor of ConstantPixelSize.
  Watched<float> scaleFactor{stamp_, 1};

  // Counts the changes of the fields above: a canvas is fitted again only when it moved.
  std::uint64_t changeVersion() const { return stamp_.version(); }
  // Window pixels per canvas unit for a window of this size.
  float ComputeScaleFactor(Vector2 screenSize) const;

  void Describe(Fields& fields) override;
};

TR_NAMED_ENUM(CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
TR_NAMED_ENUM(CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

}  // namespace Engine
