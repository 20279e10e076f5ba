#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EnumField.h"

namespace Engine {

class CanvasScaler;
class RectTransform;

// The root of a UI tree drawn over the world. A root canvas fills the window: its
// rectangle is the window size divided by the scale factor (from a CanvasScaler on the
// same object, else 1), so children lay out in reference units. Canvases draw in
// sortingOrder, then in the order they were enabled; later ones are on top.
class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  RectTransform* rectTransform() const;
  // Window pixels per canvas unit, as last fitted.
  float scaleFactor() const { return scaleFactor_; }
  // A canvas with no canvas above it; only root canvases are drawn on their own.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Sizes and places the root rectangle for a window of this size.
  void FitToScreen(Vector2 screenSize);
  unsigned long long enableOrder() const { return enableOrder_; }

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& fields) override;

 private:
  float scaleFactor_ = 1;
  // What the last fit was made for, to tell when it still holds.
  struct Fit {
    bool valid = false;
    unsigned long long tree = 0, version = 0;
    CanvasScaler* scaler = nullptr;
    std::uint64_t scalerVersion = 0;
    Vector2 screen, size;
  };
  Fit fit_;
  unsigned long long enableOrder_ = 0;
  bool warned_ = false;
};

TR_NAMED_ENUM(Canvas::RenderMode, "ScreenSpaceOverlay");

}  // namespace Engine
